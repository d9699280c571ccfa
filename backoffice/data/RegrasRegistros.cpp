// The record rules of the back office's shared datasets: keys drawn from
// generators for new rows, the product, reversal and cheque rules, and what
// the datasets do when closing. (A post reads its own row again, with its
// computed columns and the server's changes: no refresh after posting.)

#include "backoffice/data/TDatacliente.h"

#include "common/fb/FbError.h"
#include "common/money/Money.h"
#include "common/ui/DialogHost.h"

#include <functional>

namespace dolvero::retaguarda {

namespace {

bool inserindo(const Consulta &consulta)
{
    return consulta.estado() == Consulta::Estado::Insercao;
}

bool emBranco(const fb::Value &valor)
{
    return fb::isNull(valor) || fb::displayText(valor).trimmed().isEmpty();
}

// A statement prepared with one WHERE is of no use for the next: closing
// unprepares it.
void despreparaAoFechar(Consulta &consulta)
{
    consulta.AfterClose = [](Consulta &fechada) { fechada.desprepara(); };
}

} // namespace

void TDatacliente::ligaEventos()
{
    // Tables and keys, so that the forms insert, change and delete through
    // the datasets.
    const auto tabela = [](Consulta &consulta, const char *nome, QStringList chave) {
        consulta.defineTabela(QLatin1String(nome), chave);
    };
    tabela(TBSecao, "SECAO", {QStringLiteral("CODIGO")});
    tabela(TBSubsecao, "SUBSECAO", {QStringLiteral("CODIGO")});
    tabela(TBProdutos, "PRODUTOS", {QStringLiteral("CODIGO")});
    tabela(TBMatPrimaProd, "MATERIAPRIMAPRODUTOS", {QStringLiteral("PRODUTO"), QStringLiteral("MATERIAPRIMA")});
    tabela(TBMateriaPrima, "MATERIAPRIMA", {QStringLiteral("CODIGO")});
    tabela(TBLaboratorios, "LABORATORIOS", {QStringLiteral("CODIGO")});
    tabela(TBClassePreco, "CLASSEPRECOS", {QStringLiteral("CODIGO")});
    tabela(TBClientes, "CLIENTES", {QStringLiteral("CODIGO")});
    tabela(TBPesAutor, "PESAUTOR", {QStringLiteral("CODIGO"), QStringLiteral("NUMERO")});
    tabela(TBDescontoClientes, "DESCONTOCLIENTESUBSECAO", {QStringLiteral("CODIGOCLIENTE"), QStringLiteral("SUBSECAO")});
    tabela(TBConvenios, "CONVENIOS", {QStringLiteral("CODIGO")});
    tabela(TBConvSecao, "DESCONTOCONVENIOSUBSECAO", {QStringLiteral("CONVENIO"), QStringLiteral("SUBSECAO")});
    tabela(TBFornecedores, "FORNECEDORES", {QStringLiteral("CODIGO")});
    tabela(TBFuncionarios, "FUNCIONARIOS", {QStringLiteral("CODIGO")});
    tabela(TBPadrao, "PADRAO", {QStringLiteral("CODIGO")});
    tabela(TBKSAut, "KSAUT", {QStringLiteral("CAIXA")});
    tabela(TBECF, "ECF", {QStringLiteral("CODIGO")});
    tabela(TBFormasPag, "FORMASPAGAMENTO", {QStringLiteral("CODIGO")});
    tabela(TBCartoes, "CARTOES", {QStringLiteral("CODIGO")});
    tabela(TBContaBancaria, "BANCOS", {QStringLiteral("CODIGO"), QStringLiteral("CONTACORRENTE")});
    tabela(TBBancos, "BANCOS", {QStringLiteral("CODIGO"), QStringLiteral("CONTACORRENTE")});
    tabela(TBDebitoAutomatico, "DEBITOAUTOMATICO", {QStringLiteral("SEQUENCIAL")});
    tabela(TBAuxCobranca, "AUXCOBRANCAS", {QStringLiteral("SEQUENCIAL")});
    tabela(TBSelInd, "COBRANCAINDIVIDUAL", {QStringLiteral("CODIGO")});
    tabela(TBCarta, "CONFIGURACAOCARTACOBRANCA", {QStringLiteral("CODIGO")});
    tabela(TBConfigEMail, "CONFIGURACAOEMAIL", {QStringLiteral("SEQUENCIAL")});
    tabela(TBLancFin, "LANCAMENTOSFINANCEIROS", {QStringLiteral("CODIGO")});
    tabela(TBContas, "CONTASFINANCEIRAS", {QStringLiteral("CODIGO")});
    tabela(TBDespesasReceitas, "DESPESASERECEITAS", {QStringLiteral("MOVIMENTO")});
    tabela(TBCheques, "CHEQUES", {QStringLiteral("MOVIMENTO")});
    tabela(TBAuxParc, "AUXPARCELAMENTO", {QStringLiteral("CAIXA"), QStringLiteral("VENCIMENTO")});
    tabela(TBAuxConvenio, "AUXCALCULAVALORCONVENIO",
           {QStringLiteral("CAIXA"), QStringLiteral("CONVENIO"), QStringLiteral("CODIGOCLIENTE")});
    tabela(TBSessaoCaixa, "SESSAOCAIXA", {QStringLiteral("TERMINAL"), QStringLiteral("IDSESSAO")});
    tabela(TBInvInicial, "INVENTARIOINICIAL", {QStringLiteral("CODIGOPRODUTO")});
    tabela(TBAuxEtiq, "AUXETIQUETAPRODUTOS", {QStringLiteral("CAIXA"), QStringLiteral("ITEM")});
    tabela(TBConfigNota, "CONFIGURACAONOTASFISCAIS", {QStringLiteral("CODIGO")});
    tabela(TBAuxCadNota, "AUXCADASTRANOTA", {QStringLiteral("CAIXA"), QStringLiteral("ITEM")});
    tabela(TBAuxNota, "AUXDADOSNOTA", {QStringLiteral("CAIXA"), QStringLiteral("ITEM")});
    tabela(TBAltNota, "NOTASENTRADASESAIDAS", {QStringLiteral("SEQUENCIAL")});
    tabela(TBValidacao, "VALIDACAOANVISA", {QStringLiteral("SEQUENCIAL")});
    tabela(TBFPVendas, "VENDASFARMACIAPOPULAR", {QStringLiteral("CODIGOVENDA")});
    tabela(TBFPIVendas, "ITENSVENDAFARMACIAPOPULAR", {QStringLiteral("SEQUENCIAL")});
    tabela(TBEntregas, "ENTREGAS", {QStringLiteral("SEQUENCIAL")});
    tabela(TBEntregadores, "ENTREGADORES", {QStringLiteral("CODIGO")});
    tabela(TBSetorEntrega, "SETORESENTREGA", {QStringLiteral("CODIGO")});

    // Keys of new rows, drawn when the row is posted: through AutoIncremento
    // or through the connection's own generator call (the same next value).
    const auto chavePorConsulta = [this](Consulta &consulta, const char *coluna, const char *gerador) {
        consulta.BeforePost = [this, coluna, gerador](Consulta &registro) {
            if (inserindo(registro))
                registro.setCampo(QLatin1String(coluna), AutoIncremento(QLatin1String(gerador)));
        };
    };
    const auto chavePorConexao = [this](Consulta &consulta, const char *coluna, const char *gerador) {
        consulta.BeforePost = [this, coluna, gerador](Consulta &registro) {
            if (inserindo(registro))
                registro.setCampo(QLatin1String(coluna), geradorConexao(QLatin1String(gerador)));
        };
    };
    chavePorConsulta(TBPadrao, "CODIGO", "GEN_PADRAO_ID");
    chavePorConsulta(TBSecao, "CODIGO", "GEN_SECAO_ID");
    chavePorConsulta(TBSubsecao, "CODIGO", "GEN_SUBSECAO_ID");
    chavePorConsulta(TBFuncionarios, "CODIGO", "GEN_FUNCIONARIOS_ID");
    chavePorConsulta(TBConvenios, "CODIGO", "GEN_CONVENIOS_ID");
    chavePorConsulta(TBFormasPag, "CODIGO", "GEN_FORMASPAGAMENTO_ID");
    chavePorConsulta(TBFornecedores, "CODIGO", "GEN_FORNECEDORES_ID");
    chavePorConsulta(TBECF, "CODIGO", "GEN_ECF_ID");
    chavePorConsulta(TBCartoes, "CODIGO", "GEN_CARTOES_ID");
    chavePorConsulta(TBEntregadores, "CODIGO", "GEN_ENTREGADORES_ID");
    chavePorConsulta(TBSetorEntrega, "CODIGO", "GEN_SETORESENTREGA_ID");
    chavePorConsulta(TBClassePreco, "CODIGO", "GEN_CLASSEPRECOS_ID");
    chavePorConexao(TBMateriaPrima, "CODIGO", "GEN_MATERIAPRIMA_ID");
    chavePorConexao(TBConfigNota, "CODIGO", "GEN_CONFIGURACAONOTASFISCAIS_ID");
    chavePorConexao(TBClientes, "CODIGO", "GEN_CLIENTES_ID");
    chavePorConexao(TBLancFin, "CODIGO", "GEN_LANCAMENTOSFINANCEIROS_ID");
    chavePorConexao(TBContas, "CODIGO", "GEN_CONTAS_ID");
    chavePorConexao(TBDespesasReceitas, "MOVIMENTO", "GEN_DESPESAS_ID");
    chavePorConexao(TBCarta, "CODIGO", "GEN_CONFIGCARTACOBRANCA_ID");
    chavePorConexao(TBAuxNota, "ITEM", "GEN_AUXDADOSNOTA_ID");
    chavePorConexao(TBConfigEMail, "SEQUENCIAL", "GEN_CONFIGURACAOEMAIL_ID");

    // An authorised person belongs to the customer being edited.
    TBPesAutor.BeforePost = [this](Consulta &pessoa) {
        if (!inserindo(pessoa))
            return;
        pessoa.setCampo(QStringLiteral("CODIGO"), TBClientes.campo(QStringLiteral("CODIGO")));
        pessoa.setCampo(QStringLiteral("NUMERO"), AutoIncremento(QStringLiteral("GEN_PESAUTOR_ID")));
    };
    // A laboratory typed without a code gets 15000 + the generator; a typed
    // code stays.
    TBLaboratorios.BeforePost = [this](Consulta &laboratorio) {
        if (inserindo(laboratorio) && emBranco(laboratorio.campo(QStringLiteral("CODIGO"))))
            laboratorio.setCampo(QStringLiteral("CODIGO"), 15000 + AutoIncremento(QStringLiteral("GEN_LABORATORIOS")));
    };
    TBProdutos.BeforePost = [this](Consulta &produtos) { TBProdutosBeforePost(produtos); };
    TBFPIVendas.BeforePost = [this](Consulta &itens) { TBFPIVendasBeforePost(itens); };
    TBCheques.BeforePost = [this](Consulta &cheques) { TBChequesBeforePost(cheques); };

    for (Consulta *consulta :
         {&TBSubsecao, &TBMatPrimaProd, &TBLaboratorios, &TBClientes, &TBPesAutor, &TBConvenios, &TBFornecedores,
          &TBFuncionarios, &TBPadrao, &TBKSAut, &TBECF, &TBFormasPag, &TBCartoes, &TBContaBancaria, &TBLancFin,
          &TBContas, &TBDespesasReceitas, &TBCheques, &TBValidacao})
        despreparaAoFechar(*consulta);

    // The customer form follows the current customer and person with their photos.
    connect(&TBClientes, &Consulta::dadosMudaram, this, [this] { CarregaFotoClientes(); });
    connect(&TBPesAutor, &Consulta::dadosMudaram, this, [this] { CarregaFotoClientes(); });
}

void TDatacliente::TBProdutosBeforePost(Consulta &produtos)
{
    // 1. Untaxed products carry no base and no rate.
    static const QStringList semImposto{QStringLiteral("Isenta"), QStringLiteral("Não Tributada"),
                                        QStringLiteral("Substituição Tributária")};
    const QString tributacao = fb::toText(produtos.campo(QStringLiteral("TRIBUTACAO"))).value_or(QString()).trimmed();
    if (semImposto.contains(tributacao)) {
        produtos.setCampo(QStringLiteral("BASECALCULO"), fb::toValue(Money()));
        produtos.setCampo(QStringLiteral("ALIQUOTA"), fb::toValue(Money()));
    }

    // 2. A product sold by weight through the scale's labels: a code of 7
    // characters beginning with "2".
    const QString codigo = fb::toText(produtos.campo(QStringLiteral("CODIGO"))).value_or(QString());
    if (codigo.size() == 7 && codigo.startsWith(QLatin1Char('2'))) {
        if (valorPadrao(QStringLiteral("EXIBEDESCONTOPRODUTOPESAGEM")) != QLatin1String("Y")) {
            // The credit-sale promotion follows the cash promotion.
            produtos.setCampo(QStringLiteral("DESCPROMPRAZO"), produtos.campo(QStringLiteral("DESCPROMVISTA")));
            produtos.setCampo(QStringLiteral("PRECOPROMPRAZO"), produtos.campo(QStringLiteral("PRECOPROMVISTA")));
        }
        // No fractional sale of a weighed product.
        for (const char *coluna : {"PRECOPROMFRACVISTA", "PRECOPROMFRACPRAZO", "PRECOFRACIONADO", "PRECOPROPORCIONAL",
                                   "QUANTIDADEFRACIONADO"})
            produtos.setCampo(QLatin1String(coluna), fb::Value{});
    }

    // 3. A new product without a code (normally its bar code) gets one.
    if (inserindo(produtos) && codigo.trimmed().isEmpty())
        produtos.setCampo(QStringLiteral("CODIGO"),
                          QStringLiteral("CODKS") + QString::number(AutoIncremento(QStringLiteral("GEN_PRODUTOS"))));
}

void TDatacliente::TBFPIVendasBeforePost(Consulta &itens)
{
    const auto quantidade = [&](const char *coluna) {
        return fb::toMoney(itens.campo(QLatin1String(coluna))).value_or(Money());
    };
    const Money saldo = quantidade("QUANTIDADE") - quantidade("QUANTIDADEEXTORNADA");
    if (saldo < quantidade("QUANTIDADEAEXTORNAR")) {
        // Nothing is written: the row returns to its stored values and the
        // post reports the refusal to its caller (grava gives false).
        itens.cancela();
        showNotice(QStringLiteral("Quantidade a extornar excede a quantidade vendida!!!"));
    }
}

void TDatacliente::TBChequesBeforePost(Consulta &cheques)
{
    const QString status = fb::toText(cheques.campo(QStringLiteral("STATUS"))).value_or(QString()).toUpper();
    if (status == QLatin1String("EM CAIXA") || status == QLatin1String("DEVOLVIDO"))
        cheques.setCampo(QStringLiteral("DATADASAIDA"), fb::Value{});
}

} // namespace dolvero::retaguarda
