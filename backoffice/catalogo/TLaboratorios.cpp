#include "backoffice/catalogo/TLaboratorios.h"

#include "backoffice/data/TDatacliente.h"
#include "common/ui/AvancaComEnter.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace dolvero::retaguarda {

TLaboratorios::TLaboratorios(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm.TBLaboratorios, parent)
{
    setObjectName(QStringLiteral("Laboratorios"));
    setWindowTitle(QStringLiteral("Cadastro de Laboratórios e Fabricantes"));
    mensagemExclusao = QStringLiteral("Confirma a exclusão ?");
    BtnSair->setText(QStringLiteral("&Fechar"));

    montaPesquisa(QStringLiteral("Digite o código ou nome do laboratório"), QStringLiteral("NOME"),
                  {{QStringLiteral("CODIGO"), QStringLiteral("Código"), {}, 70},
                   {QStringLiteral("NOME"), QStringLiteral("Nome")}});
    EditPesquisa->setMaxLength(40);
    QWidget *dados = pagina(QStringLiteral("Dados"));
    DBEditNome = campoTexto(dados, QStringLiteral("Nome"), QStringLiteral("NOME"), 60);

    dm.ConfiguraPesquisa(dm.TBLaboratorios);
    abrePesquisa();
    resize(520, 460);
}

QWidget *TLaboratorios::primeiroCampo()
{
    return DBEditNome;
}

bool TLaboratorios::eventFilter(QObject *alvo, QEvent *event)
{
    // ENTER moves on from every control here, buttons included.
    if (event->type() == QEvent::KeyPress && qobject_cast<QAbstractButton *>(alvo)
        && AvancaComEnter::trata(*this, alvo, *static_cast<QKeyEvent *>(event), AvancaComEnter::Alcance::TodoControle))
        return true;
    return FormularioCadastro::eventFilter(alvo, event);
}

} // namespace dolvero::retaguarda
