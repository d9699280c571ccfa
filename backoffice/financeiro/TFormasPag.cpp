#include "backoffice/financeiro/TFormasPag.h"

#include "backoffice/dados/Consultas.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/janelas/AvancaComEnter.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>

namespace dolvero::retaguarda {

TFormasPag::TFormasPag(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBFormasPag, parent)
{
    setObjectName(QStringLiteral("FormasPag"));
    setWindowTitle(QStringLiteral("Cadastro de Formas de Pagamento"));
    montaPesquisa(u"Digite o código ou descrição da Forma de Pagto.",
                  {{u"CODIGO", u"Código", 70}, {u"NOME", u"Nome"}, {u"DESCONTO", u"Desconto(%)", 90},
                   {u"TIPO", u"Tipo", 120}});
    EditPesquisa->setMaxLength(40);
    const QString vista = QStringLiteral("Venda à Vista");
    const QString prazo = QStringLiteral("Venda a Prazo");
    pagina(u"Dados")
        .texto(u"NOME", u"Nome", &DBEditNome)
        .texto(u"DESCONTO", u"Desconto(%)", &DBEditDesconto)
        .lista(u"TIPO", u"Tipo de Forma de Pagto.", {{vista, vista}, {prazo, prazo}}, &DBComboTipo);
    resize(560, 460);
}

bool TFormasPag::eventFilter(QObject *alvo, QEvent *event)
{
    // ENTER moves on from every control here, buttons included.
    if (event->type() == QEvent::KeyPress && qobject_cast<QAbstractButton *>(alvo)
        && AvancaComEnter::trata(*this, alvo, *static_cast<QKeyEvent *>(event), AvancaComEnter::Alcance::TodoControle))
        return true;
    return FormularioCadastro::eventFilter(alvo, event);
}

} // namespace dolvero::retaguarda
