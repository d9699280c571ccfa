/*
 * Sets up the shared register form for the product subclasses. The constructor opens a separate
 * list of classes for the look-up field, then describes the data page as one chain of fields bound
 * to columns, and ends it with a promotion panel on the form's own dataset.
 */
#include "backoffice/catalogo/TSubSecao.h"

#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/catalogo/PainelPromocaoGrupo.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/cadastro/ListaConsulta.h"

namespace dolvero::retaguarda {

namespace {
namespace subclasse = colunas::TBSubsecao;
} // namespace

TSubSecao::TSubSecao(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBSubsecao, parent)
{
    setObjectName(QStringLiteral("SubSecao"));
    setWindowTitle(QStringLiteral("Cadastro de Sub-Classes de Produtos"));
    mensagemExclusao = QStringLiteral("Confirma a exclusão ?");
    montaPesquisa(u"Digite o código ou nome da sub-classe",
                  {{subclasse::Codigo, u"Código", 70}, {subclasse::Nome, u"Sub-classe"}});

    // This look-up list is a second dataset beside the form's own; it supplies the codes and names
    // from which SECAO is chosen.
    Consulta *classes = &dm.cria(consultas::QSecoesLista, *this);
    classes->abre();
    Promocao = new PainelPromocaoGrupo(dm.QExec, GrupoPromocao::Subclasse, consulta());
    // A new subclass starts with SENHALIBERACAO "0", never asking for the release password, and
    // with both check marks at "N". The calls between two fields qualify the field before them, so
    // their order matters.
    pagina(u"Dados")
        .texto(subclasse::Nome, u"Sub-classe", &DBEditNome)
        .consulta(subclasse::Secao, u"Classe", *classes, colunas::QSecoesLista::Codigo, colunas::QSecoesLista::Secao,
                  &DBLCBSecao)
        .obrigatorio(u"Você deve selecionar uma classe!!!")
        .texto(subclasse::DescontoMaximo, u"Desconto Máximo").formato(u"0.00")
        .texto(subclasse::Comissao, u"Comissão").formato(u"0.00")
        .lista(subclasse::SenhaLiberacao, u"Senha de Liberação de Desconto",
               {{QStringLiteral("Nunca pedir senha de liberação"), QStringLiteral("0")},
                {QStringLiteral("Pedir somente quando o desconto for maior que o permitido"), QStringLiteral("1")}},
               &DBCBSenhaLiberacao)
        .inicial(u"0")
        .marca(subclasse::NaoAtualiza, u"Não atualizar medicamentos desta subseção pela tabela da ABCFARMA",
               &DBCheckNaoAtualiza)
        .inicial(u"N")
        .marca(subclasse::AlteraPrecoEntrada,
               u"Atualizar Preço de Venda baseado no Preço de Custo durante a Entrada no Estoque", &DBCheckAlteraPreco)
        .inicial(u"N")
        .controle({}, Promocao);
    // The pointer is filled by the chain above through &DBLCBSecao, so this line cannot move
    // before it.
    DBLCBSecao->setObjectName(QStringLiteral("DBLCBSecao"));
    resize(640, 620);
}

} // namespace dolvero::retaguarda
