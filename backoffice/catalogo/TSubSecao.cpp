#include "backoffice/catalogo/TSubSecao.h"

#include "backoffice/catalogo/PainelPromocaoGrupo.h"
#include "backoffice/dados/Consultas.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/cadastro/ListaConsulta.h"

namespace dolvero::retaguarda {

TSubSecao::TSubSecao(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBSubsecao, parent)
{
    setObjectName(QStringLiteral("SubSecao"));
    setWindowTitle(QStringLiteral("Cadastro de Sub-Classes de Produtos"));
    mensagemExclusao = QStringLiteral("Confirma a exclusão ?");
    montaPesquisa(u"Digite o código ou nome da sub-classe", {{u"CODIGO", u"Código", 70}, {u"NOME", u"Sub-classe"}});

    auto *classes = new Consulta(dm.IBDolvero, dm.IBTReadOnly, QStringLiteral("QSecoes"),
                                 QStringLiteral("SELECT CODIGO, SECAO FROM SECAO"), {}, QStringLiteral("ORDER BY SECAO"),
                                 this);
    classes->abre();
    Promocao = new PainelPromocaoGrupo(dm.QExec, GrupoPromocao::Subclasse, consulta());
    pagina(u"Dados")
        .texto(u"NOME", u"Sub-classe", &DBEditNome)
        .consulta(u"SECAO", u"Classe", *classes, u"CODIGO", u"SECAO", &DBLCBSecao)
        .obrigatorio(u"Você deve selecionar uma classe!!!")
        .texto(u"DESCONTOMAXIMO", u"Desconto Máximo").formato(u"0.00")
        .texto(u"COMISSAO", u"Comissão").formato(u"0.00")
        .lista(u"SENHALIBERACAO", u"Senha de Liberação de Desconto",
               {{QStringLiteral("Nunca pedir senha de liberação"), QStringLiteral("0")},
                {QStringLiteral("Pedir somente quando o desconto for maior que o permitido"), QStringLiteral("1")}},
               &DBCBSenhaLiberacao)
        .inicial(u"0")
        .marca(u"NAOATUALIZA", u"Não atualizar medicamentos desta subseção pela tabela da ABCFARMA",
               &DBCheckNaoAtualiza)
        .inicial(u"N")
        .marca(u"ALTERAPRECOENTRADA",
               u"Atualizar Preço de Venda baseado no Preço de Custo durante a Entrada no Estoque", &DBCheckAlteraPreco)
        .inicial(u"N")
        .controle({}, Promocao);
    DBLCBSecao->setObjectName(QStringLiteral("DBLCBSecao"));
    resize(640, 620);
}

} // namespace dolvero::retaguarda
