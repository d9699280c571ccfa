// The sale screen's fiscal sale path with a pre-sale (fiscal module, tag 2):
// a loaded pre-sale becomes the open sale and its fiscal coupon
// (RealizarVenda), a pending pre-sale is printed and cancelled at once
// (CancelaPreVenda), and the printer's state message when the screen first
// shows. Nothing in the program sets the tag: these run only from the fiscal
// module's paths.

#include "pos/venda/TPDV.h"

#include "common/texto/TextLayout.h"
#include "pos/dados/TDatacliente.h"
#include "pos/dialogos/TFrmMensagem.h"
#include "pos/fiscal/ComandosECF.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QLabel>
#include <QScopeGuard>

#include <optional>

namespace dolvero::pos {

namespace {

// Codes of pre-sale rows that carry an adjustment of the sale instead of a product. They are
// compared with trimmed, upper-cased text, so these constants must stay in upper case.
const QString PseudoDesconto = QStringLiteral("XXDESCONTOXX");
const QString PseudoAcrescimo = QStringLiteral("XXACRESCIMOXX");

bool ehPseudoItemPreVenda(const QString &codigo)
{
    const QString c = codigo.trimmed().toUpper();
    return c == PseudoDesconto || c == PseudoAcrescimo;
}

// The rate as "0.##" with the decimal comma: 18 gives "18", 7,5 "7,5".
QString taxaPreVenda(Money aliquota)
{
    QString texto = aliquota.format(2);
    // The zeros are stripped only when there is a decimal comma; without this test a text like
    // "10" would shrink to "1". "18,00" loses its zeros and then the comma, while "7,50" stops at
    // "7,5".
    if (texto.contains(QLatin1Char(','))) {
        while (texto.endsWith(QLatin1Char('0')))
            texto.chop(1);
        if (texto.endsWith(QLatin1Char(',')))
            texto.chop(1);
    }
    return texto;
}

// Turns the printer's counter text into a number. Blank or non-numeric text gives 0, so the
// cancelled coupon's record is still written when a counter cannot be read as a number.
std::int64_t contadorPreVenda(const QString &texto)
{
    bool ok = false;
    const qlonglong valor = texto.trimmed().toLongLong(&ok);
    return ok ? valor : 0;
}

// The join repeats the DADOSPREVENDA columns on each item row, so callers take the header from the
// first row. A pre-sale without items, or without its header, returns no rows at all. The alias
// VALORTOTALPREVENDA keeps the header's total apart from the item's VALORTOTAL.
const char *const SelecaoRealizarVenda =
    "SELECT P.PREVENDA, D.TIPO, D.CODIGOCLIENTE, D.NOMECLIENTE, D.DOCUMENTOCLIENTE, D.ENDERECOCLIENTE, "
    "D.NOMEENTREGA, D.ENDERECOENTREGA, D.BAIRROENTREGA, D.CIDADEENTREGA, D.TELEFONEENTREGA, D.SETORENTREGA, "
    "D.TROCOPARA, D.CONVENIO, D.VALORENTRADA, D.NUMEROPARCELAS, D.VALORTOTAL AS VALORTOTALPREVENDA, "
    "D.CONSOLIDADA, D.CANCELADA, COALESCE(NULLIF(D.PBM, ''), 'FARM.POPULAR') AS PBM, P.CODIGOVENDEDOR, "
    "P.CODIGOPRODUTO, P.PRODUTO, P.QUANTIDADE, P.VALORUNITARIO, P.SUBTOTAL, P.DESCONTO, P.VALORTOTAL, "
    "P.VALORTOTALPACIENTE, P.UNIDADE, P.TRIBUTACAO, P.ALIQUOTA, P.FRACIONADO, P.PORCENTAGEMVENDA, "
    "P.DESCONTOUNITARIO, P.ACRESCIMOUNITARIO, P.VALORTOTALUNITARIO, P.FABRICACAOPROPRIA FROM PREVENDA P "
    "INNER JOIN DADOSPREVENDA D ON P.PREVENDA = D.PREVENDA WHERE P.PREVENDA = :PREVENDA";

// The down payment is left out here because it travels separately, in the header's VALORENTRADA. A
// null ENTRADA counts as 'N', so such an instalment is kept.
const char *const SelecaoRealizarVendasParc =
    "SELECT PREVENDA, VENCIMENTO, DESCRICAO, VALOR FROM PARCELASPREVENDA WHERE PREVENDA = :PREVENDA AND "
    "COALESCE(ENTRADA, 'N') = 'N' ORDER BY VENCIMENTO";

// The rows of a query of the pre-sale, read whole.
std::vector<fb::Row> lePreVenda(TDatacliente &dm, const char *selecao, int numero)
{
    // Serves both selections above, which is why PREVENDA must remain their only parameter. The
    // rows are copied into a vector, so callers can run other statements and go over them several
    // times without this query.
    Consulta consulta(dm.IBDolvero, dm.IBTPrincipalRW, QStringLiteral("TBPreVendaCarga"),
                      QString::fromLatin1(selecao), {}, {}, nullptr);
    consulta.defineTransacaoLeitura(dm.IB_TransPrincipal);
    consulta.parametro(QStringLiteral("PREVENDA"), std::int64_t(numero));
    std::vector<fb::Row> linhas;
    consulta.percorre([&linhas](const fb::Row &linha) { linhas.push_back(linha); });
    return linhas;
}

} // namespace

// Builds the tax code VendeItemECF receives for an item. The text must match exactly, accents and
// case included, once trimmed; the rate matters only for the two taxed cases.
QString TPDV::AliquotaPreVenda(const QString &tributacao, Money aliquota)
{
    const QString t = tributacao.trimmed();
    if (t == QStringLiteral("Isenta"))
        return QStringLiteral("II");
    if (t == QStringLiteral("Não Tributada"))
        return QStringLiteral("NN");
    // Both taxed bases give the same form, with a leading space that is part of the code: a rate
    // of 18,00 becomes " T18" and 7,50 becomes " T7,5".
    if (t == QStringLiteral("Base de Cálculo Integral") || t == QStringLiteral("Base de Cálculo Reduzida"))
        return QStringLiteral(" T") + taxaPreVenda(aliquota);
    // Tax substitution, and any other text, goes as substitution.
    return QStringLiteral("FF");
}

// Sends the rows to the open coupon in the order received. Nothing is caught here: a failure stops
// at that item and reaches the caller, with the earlier items already sent.
void TPDV::VendeItensPreVenda(const std::vector<fb::Row> &linhas)
{
    for (const fb::Row &linha : linhas) {
        const QString codigo = linha.string(QStringLiteral("CODIGOPRODUTO"));
        const Money total = linha.money(QStringLiteral("VALORTOTAL")).value_or(Money());
        // An adjustment row has no product to sell, so its total goes to the coupon's subtotal,
        // with the sign it has in the row, and the item call is skipped.
        if (ehPseudoItemPreVenda(codigo)) {
            SubtotalizaCupomECF(dm_, total, QString());
            continue;
        }
        // A blank or null unit is sent as "UN". Null quantities and amounts go as zero.
        const QString unidade = linha.string(QStringLiteral("UNIDADE")).trimmed();
        VendeItemECF(dm_, codigo, linha.string(QStringLiteral("PRODUTO")),
                     AliquotaPreVenda(linha.string(QStringLiteral("TRIBUTACAO")),
                                      linha.money(QStringLiteral("ALIQUOTA")).value_or(Money())),
                     linha.quantity(QStringLiteral("QUANTIDADE")).value_or(Quantity()),
                     linha.money(QStringLiteral("VALORUNITARIO")).value_or(Money()),
                     linha.money(QStringLiteral("DESCONTO")).value_or(Money()),
                     unidade.isEmpty() ? QStringLiteral("UN") : unidade);
    }
}

// CancelaPreVenda and RealizarVenda call this just before AbreCupomECF, which gets no customer
// argument; the order puts the pre-sale's customer on the board before the coupon is opened.
void TPDV::ClienteDaPreVendaNoQuadro(const fb::Row &cabecalho)
{
    QuadroVenda q = quadro();
    q.grava(QuadroVenda::DocCliente, cabecalho.string(QStringLiteral("DOCUMENTOCLIENTE")).trimmed());
    q.grava(QuadroVenda::NomeCliente, cabecalho.string(QStringLiteral("NOMECLIENTE")).trimmed());
    q.grava(QuadroVenda::EnderecoCliente, cabecalho.string(QStringLiteral("ENDERECOCLIENTE")).trimmed());
}

// Records a coupon that the caller has already cancelled on the printer. With numeroPreVenda 0 the
// pre-sale's own row is not touched; limpaItens decides whether the terminal's AUXVENDAS rows go
// as well.
bool TPDV::GravaCupomCanceladoPreVenda(const QString &documento, const QString &nome, int numeroPreVenda,
                                       bool limpaItens)
{
    ImpressoraFiscal &ecf = *dm_.ECF;
    const QString serie = dm_.NumeroSerieECF;
    // The counter is read before the transaction starts, so a printer failure here goes to the
    // caller's handler before anything has been written.
    const std::int64_t coo = contadorPreVenda(ecf.numeroCOO());
    const QString digitos = text::ExtraiNumero(documento);
    Consulta &proc = dm_.ProcCuponsCancelados;
    auto transacao = dm_.IniciarTransacao(proc);
    try {
        // The pre-sale marked and the terminal's rows cleared in the same
        // transaction as the coupon's record: all of it or none.
        if (numeroPreVenda != 0) {
            dm_.QEXEC.fecha();
            dm_.QEXEC.setSql(QStringLiteral("UPDATE DADOSPREVENDA SET CANCELADA = 'Y', NUMEROSERIEECF = :SERIE, "
                                            "NUMEROCOO = :COO"));
            // QEXEC is shared by many operations, so its WHERE and ORDER parts are set again along
            // with the text; otherwise those of an earlier statement could be joined to this one.
            dm_.QEXEC.setWhere({QStringLiteral("WHERE PREVENDA = :PREVENDA")});
            dm_.QEXEC.setOrdem({});
            dm_.QEXEC.parametro(QStringLiteral("SERIE"), serie);
            dm_.QEXEC.parametro(QStringLiteral("COO"), coo);
            dm_.QEXEC.parametro(QStringLiteral("PREVENDA"), std::int64_t(numeroPreVenda));
            dm_.QEXEC.executa();
        }
        dm_.QEXEC.fecha();
        // Limited to this terminal's CAIXA, since AUXVENDAS holds the work rows of the other
        // terminals too.
        if (limpaItens) {
            dm_.QEXEC.setSql(QStringLiteral("DELETE FROM AUXVENDAS"));
            dm_.QEXEC.setWhere({QStringLiteral("WHERE CAIXA = :CAIXA")});
            dm_.QEXEC.setOrdem({});
            dm_.QEXEC.parametro(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
            dm_.QEXEC.executa();
            dm_.QEXEC.fecha();
        }
    } catch (const std::exception &e) {
        dm_.QEXEC.fecha();
        dm_.MensagemErro(QString::fromUtf8(e.what()));
        return false;
    }
    proc.parametro(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
    proc.parametro(QStringLiteral("TIPO"), std::int64_t(1));
    // The name is recorded only together with a document: when the document has no digits, neither
    // parameter is set, even if a name was given.
    if (!digitos.isEmpty()) {
        proc.parametro(QStringLiteral("DOCCLIENTE"), digitos);
        proc.parametro(QStringLiteral("NOMECLIENTE"), nome);
    }
    proc.parametro(QStringLiteral("NUMEROSERIE"), serie);
    proc.parametro(QStringLiteral("NUMEROCOO"), coo);
    proc.parametro(QStringLiteral("ITEM"), std::int64_t(0));
    proc.parametro(QStringLiteral("CONTADOR"), contadorPreVenda(ecf.numeroCCF()));
    // The result of ending the transaction is the method's answer, and CancelaPreVenda passes it
    // on as its own.
    return dm_.FinalizarTransacao(proc, true, true);
}

// Runs a whole coupon for the pre-sale (open, items, cash payment, close) and then cancels it and
// records the cancellation. True means that the record was written, not merely that the printer
// did its part.
bool TPDV::CancelaPreVenda(int numero, int flag)
{
    Q_UNUSED(flag);
    // Takes the waiting message down on each way out, including the early return and the
    // exceptions caught below.
    const auto fim = qScopeGuard([this] { dm_.FimImpressao(); });
    try {
        dm_.AguardaImpressao(QStringLiteral("Aguarde... Imprimindo o cupom!!!"), 1);
        quadro().grava(QuadroVenda::NumeroPreVenda, numero);
        const std::vector<fb::Row> linhas = lePreVenda(dm_, SelecaoRealizarVenda, numero);
        // The rows are tested first, so an unknown or empty pre-sale ends here without the printer
        // being checked.
        if (linhas.empty() || !dm_.VerificaECF(false))
            return false;
        const fb::Row &cabecalho = linhas.front();

        // The rows as the terminal's work rows, for the printer's tax totals.
        CopiaPreVendaParaAuxVendas(numero);
        ClienteDaPreVendaNoQuadro(cabecalho);
        AbreCupomECF(dm_);
        VendeItensPreVenda(linhas);
        // Adjustment rows are summed too, so the payment matches what VendeItensPreVenda sent.
        // Items of 30,00 and 20,00 with an adjustment row of -5,00 are paid as 45,00.
        Money total;
        for (const fb::Row &linha : linhas)
            total += linha.money(QStringLiteral("VALORTOTAL")).value_or(Money());
        RegistraPagamentoECF(dm_, QStringLiteral("DINHEIRO"), total, QString(), false);
        // The footer identifies the pre-sale by its number padded to ten digits: 123 is printed as
        // PV0000000123.
        FechaCupomECF(dm_, QStringLiteral("MD5: ") + Identificacao.md5 + QStringLiteral("\nPV")
                               + text::Preenchezerosnumerointeiro(numero, 10));

        dm_.AguardaImpressao(QStringLiteral("Aguarde... Cancelando o cupom!!!"), 1);
        // The cancellation comes before the record because GravaCupomCanceladoPreVenda reads the
        // printer's counters as they stand at that moment.
        CancelaCupomECF(dm_);
        const bool gravado = GravaCupomCanceladoPreVenda(cabecalho.string(QStringLiteral("DOCUMENTOCLIENTE")),
                                                          cabecalho.string(QStringLiteral("NOMECLIENTE")), numero);
        // The customer is taken off the board so that this pre-sale's data does not carry over to
        // the terminal's next sale.
        QuadroVenda q = quadro();
        q.grava(QuadroVenda::DocCliente, QString());
        q.grava(QuadroVenda::NomeCliente, QString());
        q.grava(QuadroVenda::EnderecoCliente, QString());
        // The work rows were changed by direct SQL and not through TBAuxVendas, so its after-post
        // step has to be called by hand.
        dm_.TBAuxVendasAfterPost();
        return gravado;
    } catch (const std::exception &e) {
        dm_.MensagemErro(QString::fromUtf8(e.what()));
        return false;
    }
}

void TPDV::CancelaPrevendasPendentes(const QDate &data)
{
    // An invalid date and 1899-12-30 both count as no date given; the printer's movement date is
    // then the limit.
    const QDate limite = data.isValid() && data != QDate(1899, 12, 30) ? data : dm_.ECF->dataMovimento();
    // The comparison is strict: with a limit of the 10th, pre-sales of the 9th and earlier are
    // taken and those of the 10th stay pending.
    Consulta TBCancelaPreVenda(dm_.IBDolvero, dm_.IBTPrincipalRW, QStringLiteral("TBCancelaPreVenda"),
                               QStringLiteral("SELECT PREVENDA FROM DADOSPREVENDA"),
                               {QStringLiteral("WHERE (CANCELADA = 'N') AND (NUMEROCOO = 0) AND DATA < :DATAMOVIMENTO")},
                               QStringLiteral("ORDER BY PREVENDA"), nullptr);
    TBCancelaPreVenda.defineTransacaoLeitura(dm_.IB_TransPrincipal);
    TBCancelaPreVenda.parametro(QStringLiteral("DATAMOVIMENTO"), limite);
    // The numbers are collected before any cancelling starts, because CancelaPreVenda updates
    // DADOSPREVENDA, the table this query reads.
    std::vector<int> pendentes;
    TBCancelaPreVenda.percorre(
        [&pendentes](const fb::Row &linha) { pendentes.push_back(int(*linha.integer(QStringLiteral("PREVENDA")))); });
    for (const int numero : pendentes) {
        // The result is not used, so one failure does not stop the others; CancelaPreVenda shows
        // the message of what it catches. A pre-sale left unmarked still meets the selection and
        // comes up again on a later run.
        CancelaPreVenda(numero, 1);
        // Lets the windows repaint and respond between coupons, as the list can be long.
        QCoreApplication::processEvents();
    }
}

// Rebuilds this terminal's work rows from the pre-sale inside the database. It catches nothing:
// callers must run it within a try, and whatever rows the terminal had before are replaced.
void TPDV::CopiaPreVendaParaAuxVendas(int numero)
{
    // The terminal's rows replaced by the pre-sale's, in one transaction.
    auto transacao = dm_.IBTPrincipalRW.inicia();
    dm_.QEXEC.fecha();
    dm_.QEXEC.setSql(QStringLiteral("DELETE FROM AUXVENDAS"));
    dm_.QEXEC.setWhere({QStringLiteral("WHERE CAIXA = :CAIXA")});
    dm_.QEXEC.setOrdem({});
    dm_.QEXEC.parametro(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
    dm_.QEXEC.executa();
    dm_.QEXEC.fecha();
    // ITEM is numbered afresh from 1 in the order of SEQUENCIAL, so sequence values 40, 43 and 47
    // become items 1, 2 and 3. CANCELADO starts as 'N' and DATA is the current date, not the
    // pre-sale's.
    dm_.QEXEC.setSql(QStringLiteral(
        "INSERT INTO AUXVENDAS (CAIXA, ITEM, CODIGOPRODUTO, PRODUTO, UNIDADE, QUANTIDADE, VALORUNITARIO, SUBTOTAL, "
        "DESCONTO, DESCONTOUNITARIO, ACRESCIMOUNITARIO, VALORTOTALUNITARIO, VALORTOTAL, VALORTOTALPACIENTE, "
        "TRIBUTACAO, ALIQUOTA, FRACIONADO, FABRICACAOPROPRIA, PORCENTAGEMVENDA, ATENDENTE, PREVENDA, CANCELADO, "
        "DATA) SELECT :CAIXA, ROW_NUMBER() OVER (ORDER BY P.SEQUENCIAL), P.CODIGOPRODUTO, P.PRODUTO, P.UNIDADE, "
        "P.QUANTIDADE, P.VALORUNITARIO, P.SUBTOTAL, P.DESCONTO, P.DESCONTOUNITARIO, P.ACRESCIMOUNITARIO, "
        "P.VALORTOTALUNITARIO, P.VALORTOTAL, P.VALORTOTALPACIENTE, P.TRIBUTACAO, P.ALIQUOTA, P.FRACIONADO, "
        "P.FABRICACAOPROPRIA, P.PORCENTAGEMVENDA, P.CODIGOVENDEDOR, P.PREVENDA, 'N', CURRENT_DATE FROM PREVENDA P"));
    dm_.QEXEC.setWhere({QStringLiteral("WHERE P.PREVENDA = :PREVENDA")});
    dm_.QEXEC.parametro(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
    dm_.QEXEC.parametro(QStringLiteral("PREVENDA"), std::int64_t(numero));
    dm_.QEXEC.executa();
    dm_.QEXEC.fecha();
    // Confirmed only after both statements have run; an exception in either one leaves the method
    // before this point.
    transacao.confirma();
}

// Works in stages, each with its own failure handling: read the pre-sale, open the coupon, copy
// the work rows, send the items, then set the customer and sale type. On success the coupon has
// its items but no payment or closing yet, as neither is done here.
bool TPDV::RealizarVenda(int numero, int flag)
{
    Q_UNUSED(flag);
    const auto fim = qScopeGuard([this] { dm_.FimImpressao(); });
    std::vector<fb::Row> linhas;
    try {
        dm_.AguardaImpressao(QStringLiteral("Aguarde... Iniciando a venda."), 1);
        linhas = lePreVenda(dm_, SelecaoRealizarVenda, numero);
    } catch (const std::exception &e) {
        dm_.MensagemErro(QString::fromUtf8(e.what()));
        return false;
    }
    if (linhas.empty())
        return false;
    // This refers to an element inside linhas, so the vector must not be changed while the header
    // is in use.
    const fb::Row &cabecalho = linhas.front();

    // The coupon, unless the printer is in one already.
    try {
        dm_.AguardaImpressao(QStringLiteral("Aguarde... Imprimindo Dados!!!"), 1);
        // Both totals are accumulated row by row further down, so they have to start from zero or
        // the previous sale's amounts would be added in.
        TotalVenda = Money();
        ValorAcrescimoDesconto = Money();
        // When the printer is already in a sale, the whole block is skipped: no second coupon is
        // opened, and the customer and delivery fields on the board are not filled from the
        // pre-sale here.
        if (dm_.ECF->estado() != EstadoECF::Venda) {
            if (!dm_.VerificaECF(false))
                return false;
            ClienteDaPreVendaNoQuadro(cabecalho);
            AbreCupomECF(dm_);
            QuadroVenda q = quadro();
            q.grava(QuadroVenda::NumeroPreVenda, numero);
            q.grava(QuadroVenda::NomeEntrega, cabecalho.string(QStringLiteral("NOMEENTREGA")));
            q.grava(QuadroVenda::EnderecoEntrega, cabecalho.string(QStringLiteral("ENDERECOENTREGA")));
            q.grava(QuadroVenda::BairroEntrega, cabecalho.string(QStringLiteral("BAIRROENTREGA")));
            q.grava(QuadroVenda::CidadeEntrega, cabecalho.string(QStringLiteral("CIDADEENTREGA")));
            q.grava(QuadroVenda::TelefoneEntrega, cabecalho.string(QStringLiteral("TELEFONEENTREGA")));
            q.grava(QuadroVenda::SetorEntrega, int(cabecalho.integer(QStringLiteral("SETORENTREGA")).value_or(0)));
            q.grava(QuadroVenda::TrocoEntrega, cabecalho.money(QStringLiteral("TROCOPARA")).value_or(Money()));
        }
    } catch (const std::exception &e) {
        dm_.MensagemErro(QString::fromUtf8(e.what()));
        return false;
    }

    // The pre-sale's rows become the terminal's work rows and the coupon's items.
    PreVendaCarregada = numero;
    // The work rows are stored before any item is sent to the printer. If that fails the sale
    // cannot go on, so the free-till panel is shown and the screen closes.
    try {
        CopiaPreVendaParaAuxVendas(numero);
        // ValorAcrescimoDesconto is a part of TotalVenda, not an amount to add to it. Rows of
        // 30,00 and 20,00 with an adjustment row of -5,00 give a TotalVenda of 45,00 and a
        // ValorAcrescimoDesconto of -5,00.
        for (const fb::Row &linha : linhas) {
            const Money total = linha.money(QStringLiteral("VALORTOTAL")).value_or(Money());
            TotalVenda += total;
            if (ehPseudoItemPreVenda(linha.string(QStringLiteral("CODIGOPRODUTO"))))
                ValorAcrescimoDesconto += total;
        }
        dm_.TBAuxVendasAfterPost();
    } catch (const std::exception &e) {
        dm_.MensagemErro(QString::fromUtf8(e.what()));
        mostraPainelLivre();
        close();
        return false;
    }
    try {
        VendeItensPreVenda(linhas);
    } catch (const std::exception &e) {
        dm_.AguardaImpressao(QStringLiteral("Aguarde... Cancelando cupom."), 1);
        // A nested try, so that a second failure while cancelling cannot replace the error that
        // caused it; the first one is shown afterwards in either case.
        try {
            CancelaCupomECF(dm_);
            // Passing 0 leaves the pre-sale's row unmarked: the coupon is recorded as cancelled,
            // but the pre-sale itself is not.
            GravaCupomCanceladoPreVenda(cabecalho.string(QStringLiteral("DOCUMENTOCLIENTE")),
                                        cabecalho.string(QStringLiteral("NOMECLIENTE")), 0);
        } catch (const std::exception &) {
            // The item's failure is the one reported.
        }
        dm_.MensagemErro(QString::fromUtf8(e.what()));
        return false;
    }

    // The sale type, the customer and the instalments.
    QuadroVenda q = quadro();
    const std::int64_t cliente = cabecalho.integer(QStringLiteral("CODIGOCLIENTE")).value_or(0);
    // Only "VISTA", whatever its case, is a cash sale and takes its customer data from the
    // pre-sale itself. Any other type, blank included, goes through CarregaVendaPrazoPreVenda,
    // which uses the customer's register.
    if (cabecalho.string(QStringLiteral("TIPO")).trimmed().toUpper() == QLatin1String("VISTA")) {
        const QString nome = cabecalho.string(QStringLiteral("NOMECLIENTE"));
        q.grava(QuadroVenda::NumeroCliente, int(cliente));
        q.grava(QuadroVenda::NomeCliente, nome);
        q.grava(QuadroVenda::EnderecoCliente, cabecalho.string(QStringLiteral("ENDERECOCLIENTE")));
        q.grava(QuadroVenda::DocCliente, cabecalho.string(QStringLiteral("DOCUMENTOCLIENTE")));
        // A cash sale may have no registered customer: code 0 shows the name alone, while code 12
        // shows "12 - " and the name.
        Label6->setText(cliente != 0 ? QString::number(cliente) + QStringLiteral(" - ") + nome : nome);
        q.grava(QuadroVenda::StatusVenda, QStringLiteral("Vista"));
        // The label is also state: vendaAtual() compares its text with VendaAVista and VendaAPrazo
        // to find the sale type, so it must be set from these constants.
        Label8->setText(VendaAVista);
    } else if (!CarregaVendaPrazoPreVenda(numero, cabecalho)) {
        return false;
    }
    mostraTotal();
    return true;
}

// Reopens the customer query with the code as its search text, then looks for the exact CODIGO
// among the results. True leaves TBClientes on that customer, and vendaAtual() reads
// clienteConvenio from the same current row.
bool TPDV::PosicionaClientePreVenda(std::int64_t cliente)
{
    Consulta &clientes = dm_.TBClientes;
    clientes.fecha();
    clientes.parametro(QStringLiteral("PROCURA"), QString::number(cliente));
    clientes.abre();
    return clientes.localiza(QStringLiteral("CODIGO"), cliente);
}

// Prepares a credit sale: customer from the register, instalments into AUXPARCELAMENTO, then the
// down payment and sale type. A database failure is shown and returns false, by which time the
// board and Label6 may already have the new customer.
bool TPDV::CarregaVendaPrazoPreVenda(int numero, const fb::Row &cabecalho)
{
    QuadroVenda q = quadro();
    const std::int64_t cliente = cabecalho.integer(QStringLiteral("CODIGOCLIENTE")).value_or(0);
    std::vector<fb::Row> parcelas;
    try {
        parcelas = lePreVenda(dm_, SelecaoRealizarVendasParc, numero);
        // The customer's register row, as the status check leaves it in the
        // customer query (the credit sale is recorded with that row).
        const fb::Row *registro = PosicionaClientePreVenda(cliente) ? dm_.TBClientes.linhaAtual() : nullptr;
        // Name, address and document come from the register, not from the pre-sale. If the code is
        // not found they are left empty and the sale still goes on with the code.
        const QString nome = registro ? registro->string(QStringLiteral("NOME")) : QString();
        q.grava(QuadroVenda::NumeroCliente, int(cliente));
        q.grava(QuadroVenda::NomeCliente, nome);
        q.grava(QuadroVenda::EnderecoCliente,
                registro ? registro->string(QStringLiteral("ENDERECORESIDENCIAL")) : QString());
        q.grava(QuadroVenda::DocCliente, registro ? registro->string(QStringLiteral("CIC")) : QString());
        Label6->setText(QString::number(cliente) + QStringLiteral(" - ") + nome);

        // The old instalments are deleted and the new ones inserted in a single transaction, so
        // the terminal is not left with a mixture of two sales.
        auto transacao = dm_.IBTPrincipalRW.inicia();
        dm_.QEXEC.setSql(QStringLiteral("DELETE FROM AUXPARCELAMENTO"));
        dm_.QEXEC.setWhere({QStringLiteral("WHERE CAIXA = :CAIXA")});
        dm_.QEXEC.parametro(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
        dm_.QEXEC.executa();
        dm_.QEXEC.fecha();
        dm_.QEXEC.setSql(
            QStringLiteral("INSERT INTO AUXPARCELAMENTO (CAIXA, VENCIMENTO, VALOR) VALUES (:CAIXA, :VENCIMENTO, :VALOR)"));
        // The DELETE's WHERE is emptied, since an INSERT with VALUES cannot take one.
        dm_.QEXEC.setWhere({});
        // One statement is executed once per instalment with new parameters. With no instalments
        // the loop does nothing, and the terminal's old ones are still removed.
        for (const fb::Row &parcela : parcelas) {
            dm_.QEXEC.parametro(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
            dm_.QEXEC.parametro(QStringLiteral("VENCIMENTO"), parcela[QStringLiteral("VENCIMENTO")]);
            dm_.QEXEC.parametro(QStringLiteral("VALOR"), parcela[QStringLiteral("VALOR")]);
            dm_.QEXEC.executa();
        }
        dm_.QEXEC.fecha();
        transacao.confirma();
        dm_.TBAuxParcAfterPost();
    } catch (const std::exception &e) {
        dm_.QEXEC.fecha();
        dm_.MensagemErro(QString::fromUtf8(e.what()));
        return false;
    }
    // Set only once the instalments are stored, so a failure above leaves the down payment, the
    // number of instalments and the sale type as they were.
    ValorEntrada = cabecalho.money(QStringLiteral("VALORENTRADA")).value_or(Money());
    ParcelasVenda = int(cabecalho.integer(QStringLiteral("NUMEROPARCELAS")).value_or(0));
    q.grava(QuadroVenda::NumeroParcelas, ParcelasVenda);
    q.grava(QuadroVenda::Entrada, ValorEntrada);
    q.grava(QuadroVenda::StatusVenda, QStringLiteral("Prazo"));
    Label8->setText(VendaAPrazo);
    mostraTotal();
    return true;
}

// Holds the program until the cash drawer is closed. A drawer that is missing, inactive or already
// closed returns at once, before the input is blocked. There is no time limit: only the drawer
// reporting itself closed ends the wait.
void TPDV::VerificaEstadoGaveta()
{
    GavetaDinheiro *gaveta = dm_.ACBRGaveta.get();
    if (!gaveta || !gaveta->ativa() || !gaveta->gavetaAberta())
        return;
    dm_.BloqueiaMouseTeclado(true);
    // Created right after the block so that mouse and keyboard are given back on any exit, even if
    // asking the drawer throws.
    const auto libera = qScopeGuard([this] {
        dm_.FimImpressao();
        dm_.BloqueiaMouseTeclado(false);
    });
    dm_.AguardaImpressao(QStringLiteral("Favor fechar a gaveta!!!"), 1);
    // The drawer asked again every 500 ms, the program's windows kept alive.
    while (gaveta->gavetaAberta()) {
        // A local event loop ended by the timer makes the pause; a plain sleep would freeze
        // painting for the same half second.
        QEventLoop espera;
        QTimer::singleShot(500, &espera, &QEventLoop::quit);
        espera.exec();
    }
}

void TPDV::MensagemEstadoECF()
{
    const QString lista = QStringLiteral("Lista de Arquivos Autenticados: ") + QDir(pastaPrograma()).filePath(ArquivoAutentic);
    BarraMensagem->setText(lista);
    BarraMensagem->show();
    // The bar with the file list is shown only while this method runs and is hidden again on
    // leaving it.
    const auto esconde = qScopeGuard([this] { BarraMensagem->hide(); });
    EstadoECF estado = EstadoECF::Desconhecido;
    try {
        estado = dm_.ECF->estado();
    } catch (const std::exception &) {
    }
    if (estado == EstadoECF::Bloqueada)
        dm_.MensagemErro(QStringLiteral("ECF Bloqueado!!! Redução Z já emitida!!! Você poderá somente fazer consultas!!!"));
    else
        dm_.MensagemErro(QStringLiteral("\nECF liberado para uso... Bom Trabalho!!!\n\nPressione ENTER para continuar...\n"));
}

// Acts on the request left in TagECF: 1 takes the waiting message down, 2 puts it up, and other
// values do nothing. A handled request is reset to 0 so that the next call does not repeat it.
void TPDV::VerificaMensagemTimer()
{
    switch (dm_.TagECF) {
    case 1:
        dm_.FimImpressao();
        dm_.TagECF = 0;
        break;
    case 2:
        // While a message window is open the tag stays at 2, so the request is not lost and a
        // later call tries it again.
        if (!TFrmMensagem::aberta()) {
            dm_.AguardaImpressao(QStringLiteral("Aguarde... Imprimindo Dados!!!"), 1);
            dm_.TagECF = 0;
        }
        break;
    default:
        break;
    }
}

} // namespace dolvero::pos
