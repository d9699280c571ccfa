#include "backoffice/catalogo/TSubSecao.h"

#include "backoffice/catalogo/PainelPromocaoGrupo.h"
#include "backoffice/data/TDatacliente.h"
#include "common/cadastro/ListaConsulta.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace dolvero::retaguarda {

TSubSecao::TSubSecao(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm.TBSubsecao, parent)
{
    setObjectName(QStringLiteral("SubSecao"));
    setWindowTitle(QStringLiteral("Cadastro de Sub-Classes de Produtos"));
    mensagemExclusao = QStringLiteral("Confirma a exclusão ?");
    BtnSair->setText(QStringLiteral("&Fechar"));

    montaPesquisa(QStringLiteral("Digite o código ou nome da sub-classe"), QStringLiteral("NOME"),
                  {{QStringLiteral("CODIGO"), QStringLiteral("Código"), {}, 70},
                   {QStringLiteral("NOME"), QStringLiteral("Sub-classe")}});
    QWidget *dados = pagina(QStringLiteral("Dados"));
    DBEditNome = campoTexto(dados, QStringLiteral("Sub-classe"), QStringLiteral("NOME"), 60);

    auto *classes = new Consulta(dm.IBDolvero, dm.IBTReadWrite, QStringLiteral("QSecoes"),
                                 QStringLiteral("SELECT CODIGO, SECAO FROM SECAO"), {}, QStringLiteral("ORDER BY SECAO"),
                                 this);
    classes->abre();
    DBLCBSecao = new ListaConsulta(dados);
    DBLCBSecao->setObjectName(QStringLiteral("DBLCBSecao"));
    DBLCBSecao->fonte(*classes, QStringLiteral("CODIGO"), QStringLiteral("SECAO"));
    DBLCBSecao->liga(dm.TBSubsecao, QStringLiteral("SECAO"));
    poeNaPagina(dados, QStringLiteral("Classe"), DBLCBSecao);

    campoTexto(dados, QStringLiteral("Desconto Máximo"), QStringLiteral("DESCONTOMAXIMO"), 0, QStringLiteral("0.00"));
    campoTexto(dados, QStringLiteral("Comissão"), QStringLiteral("COMISSAO"), 0, QStringLiteral("0.00"));
    DBCBSenhaLiberacao =
        campoLista(dados, QStringLiteral("Senha de Liberação de Desconto"), QStringLiteral("SENHALIBERACAO"),
                   {{QStringLiteral("Nunca pedir senha de liberação"), QStringLiteral("0")},
                    {QStringLiteral("Pedir somente quando o desconto for maior que o permitido"), QStringLiteral("1")}});
    DBCheckNaoAtualiza =
        campoMarca(dados, QStringLiteral("Não atualizar medicamentos desta subseção pela tabela da ABCFARMA"),
                   QStringLiteral("NAOATUALIZA"));
    DBCheckAlteraPreco = campoMarca(
        dados, QStringLiteral("Atualizar Preço de Venda baseado no Preço de Custo durante a Entrada no Estoque"),
        QStringLiteral("ALTERAPRECOENTRADA"));

    Promocao = new PainelPromocaoGrupo(dm.QExec, GrupoPromocao::Subclasse, dm.TBSubsecao);
    poeNaPagina(dados, {}, Promocao);

    dm.ConfiguraPesquisa(dm.TBSubsecao);
    abrePesquisa();
    resize(640, 620);
}

QWidget *TSubSecao::primeiroCampo()
{
    return DBEditNome;
}

void TSubSecao::aoInserir()
{
    consulta().setCampo(QStringLiteral("SENHALIBERACAO"), QStringLiteral("0"));
    consulta().setCampo(QStringLiteral("NAOATUALIZA"), QStringLiteral("N"));
    consulta().setCampo(QStringLiteral("ALTERAPRECOENTRADA"), QStringLiteral("N"));
}

void TSubSecao::valida()
{
    if (fb::isNull(consulta().campo(QStringLiteral("SECAO"))))
        recusa(DBLCBSecao, QStringLiteral("Você deve selecionar uma classe!!!"));
}

} // namespace dolvero::retaguarda
