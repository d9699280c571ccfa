#include "backoffice/catalogo/TSecao.h"

#include "backoffice/catalogo/PainelPromocaoGrupo.h"
#include "backoffice/data/TDatacliente.h"

#include <QLineEdit>
#include <QPushButton>

namespace dolvero::retaguarda {

TSecao::TSecao(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm.TBSecao, parent)
{
    setObjectName(QStringLiteral("Secao"));
    setWindowTitle(QStringLiteral("Cadastro de Classes de Produtos"));
    mensagemExclusao = QStringLiteral("Deseja excluir esta seção ?");
    bipaAntesDeExcluir = true;
    BtnSair->setText(QStringLiteral("&Fechar"));

    montaPesquisa(QStringLiteral("Digite o código ou nome da classe"), QStringLiteral("SECAO"),
                  {{QStringLiteral("CODIGO"), QStringLiteral("Código"), {}, 70},
                   {QStringLiteral("SECAO"), QStringLiteral("Nome da Classe")}});
    QWidget *dados = pagina(QStringLiteral("Dados"));
    DBEditSecao = campoTexto(dados, QStringLiteral("Nome da Classe"), QStringLiteral("SECAO"), 60);
    Promocao = new PainelPromocaoGrupo(dm.QExec, GrupoPromocao::Classe, dm.TBSecao);
    poeNaPagina(dados, {}, Promocao);

    dm.ConfiguraPesquisa(dm.TBSecao);
    abrePesquisa();
    resize(560, 520);
}

QWidget *TSecao::primeiroCampo()
{
    return DBEditSecao;
}

} // namespace dolvero::retaguarda
