/*
 * Sets up the shared register form for the product classes, with a search by code or name, one
 * text field and a promotion panel.
 */
#include "backoffice/catalogo/TSecao.h"

#include "backoffice/catalogo/PainelPromocaoGrupo.h"
#include "backoffice/dados/Consultas.h"
#include "backoffice/dados/TDatacliente.h"

namespace dolvero::retaguarda {

TSecao::TSecao(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBSecao, parent)
{
    setObjectName(QStringLiteral("Secao"));
    setWindowTitle(QStringLiteral("Cadastro de Classes de Produtos"));
    mensagemExclusao = QStringLiteral("Deseja excluir esta seção ?");
    bipaAntesDeExcluir = true;
    montaPesquisa(u"Digite o código ou nome da classe", {{u"CODIGO", u"Código", 70}, {u"SECAO", u"Nome da Classe"}});
    // The panel receives the form's own consulta(), not a second dataset, and must exist before
    // the page below places it.
    Promocao = new PainelPromocaoGrupo(dm.QExec, GrupoPromocao::Classe, consulta());
    pagina(u"Dados").texto(u"SECAO", u"Nome da Classe", &DBEditSecao).controle({}, Promocao);
    resize(560, 520);
}

} // namespace dolvero::retaguarda
