/*
 * Turns a finished sale, or a receipt of debt, into database records by running one stored
 * procedure per recording inside the transaction IBTProcVenda. Sale data comes from the blackboard
 * through DadosVenda and from the caller, is bound to the procedure's parameters, and comes back
 * as a VendaGravada with the numbers and rows the receipt needs. A sale is executed first, read
 * back and compared with its work rows, and committed only if both agree. Receipts of debt execute
 * and commit in one step. After a commit, the open work queries are refreshed and the XML mirror
 * is written.
 */
#include "pos/venda/GravacaoVenda.h"

#include "common/dados/RepeteTransacao.h"
#include "common/texto/TextLayout.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"
#include "pos/offline/ModoOffline.h"
#include "pos/venda/QuadroVenda.h"

#include <QTime>

#include <algorithm>
#include <cstdint>
#include <exception>

namespace dolvero::pos {

// Sales are recorded with this spelling and both kinds of debt receipt with the accented, spaced
// one below. They are different values in the database, so one cannot stand in for the other.
const QString GravacaoVenda::NumeroSerieVenda = QStringLiteral("NAOFISCAL");
const QString GravacaoVenda::NumeroSerieRecibo = QStringLiteral("NÃO FISCAL");
const QString GravacaoVenda::Inconsistencia =
    QStringLiteral("Inconsistência nos dados da venda!!! A venda não foi gravada e os itens continuam na tela!!!");

namespace {

// A text of the blackboard as its column takes it: trimmed, at most `largura`
// characters.
QString coluna(const QString &texto, int largura)
{
    // The second trim is needed because the cut can fall just after a space: "Rua Nova" cut to 4
    // characters is "Rua " and ends as "Rua". The first trim keeps leading blanks from using up
    // the width.
    return texto.trimmed().left(largura).trimmed();
}

fb::Value inteiro(int valor)
{
    return std::int64_t(valor);
}

// A till without an open session is recorded with a NULL session, not with 0.
fb::Value sessao(const std::optional<int> &idSessao)
{
    return idSessao ? fb::Value(std::int64_t(*idSessao)) : fb::Value();
}

QString sim(bool valor)
{
    return valor ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

// Fills only the customer and delivery fields; the till, attendant, payment and instalment fields
// keep what the caller gave them. Texts are cut here to the widths given, so that an overlong
// entry is shortened before it is bound to the procedure.
void DadosVenda::leQuadro(const QuadroVenda &quadro)
{
    codigoCliente = quadro.le(QuadroVenda::NumeroCliente, 0);
    // The blackboard can hold -1 as the customer number; the procedures receive 0 in its place,
    // the same value used as the default in the read above.
    if (codigoCliente == -1)
        codigoCliente = 0;
    nomeCliente = coluna(quadro.le(QuadroVenda::NomeCliente), 60);
    documentoCliente = text::ExtraiDocumento(quadro.le(QuadroVenda::DocCliente)).left(14);
    nomeEntrega = coluna(quadro.le(QuadroVenda::NomeEntrega), 60);
    telefoneEntrega = coluna(quadro.le(QuadroVenda::TelefoneEntrega), 13);
    enderecoEntrega = coluna(quadro.le(QuadroVenda::EnderecoEntrega), 60);
    bairroEntrega = coluna(quadro.le(QuadroVenda::BairroEntrega), 25);
    cidadeEntrega = coluna(quadro.le(QuadroVenda::CidadeEntrega), 30);
    setorEntrega = quadro.le(QuadroVenda::SetorEntrega, 0);
    trocoEntrega = quadro.le(QuadroVenda::TrocoEntrega, Money());
}

// The queries are built over IBTProcVenda, so it has to be declared before them in the class.
// TBVendedor and TBClienteComprovante use the main transaction instead and can be read without a
// recording under way. Procedure arguments are positional, and the two sale procedures order them
// differently (NUMEROCOO and NUMEROSERIE are swapped), so a change must keep each list in its own
// order. TBItensVenda renames PRECOUNITARIO and PRECOTOTAL to the column names
// ItemComprovante::daLinha reads.
GravacaoVenda::GravacaoVenda(TDatacliente &dm, QObject *parent)
    : QObject(parent)
    , IBTProcVenda(dm.IBDolvero, QStringLiteral("IBTProcVenda"), fb::TransactionOptions::readWrite(), false)
    , ProcVendaVista(dm.IBDolvero, IBTProcVenda, QStringLiteral("ProcVendaVista"),
                     QStringLiteral("EXECUTE PROCEDURE PROC_EXECVENDAVISTA(:CODIGOVENDA, :PREVENDA, CURRENT_DATE, :CAIXA,"
                                    " :CODIGOCLIENTE, :NOMECLIENTE, :DOCUMENTOCLIENTE, :CODIGOATENDENTE, :VALORDINHEIRO,"
                                    " :FARMACIAPOPULAR, :SOLICITACAO, :NUMEROCOO, :NUMEROSERIE, :CONTADOR, :IDSESSAO,"
                                    " :NOMEENTREGA, :TELEFONEENTREGA, :ENDERECOENTREGA, :BAIRROENTREGA, :CIDADEENTREGA,"
                                    " :SETORENTREGA, :TROCOPARAENTREGA, :PBM)"),
                     {}, {}, this)
    , ProcVendaPrazo(dm.IBDolvero, IBTProcVenda, QStringLiteral("ProcVendaPrazo"),
                     QStringLiteral("EXECUTE PROCEDURE PROC_EXECVENDAPRAZO(:CODIGOVENDA, :PREVENDA, CURRENT_DATE, :CAIXA,"
                                    " :CODIGOCLIENTE, :NOMECLIENTE, :DOCUMENTOCLIENTE, :ENTRADA, :NUMEROPARCELAS,"
                                    " :CODIGOATENDENTE, :CLASSECOBRANCA, :CONVENIO, :VALORDINHEIRO, :FARMACIAPOPULAR,"
                                    " :SOLICITACAO, :NUMEROSERIE, :NUMEROCOO, :CONTADOR, :IDSESSAO, :NOMEENTREGA,"
                                    " :TELEFONEENTREGA, :ENDERECOENTREGA, :BAIRROENTREGA, :CIDADEENTREGA, :SETORENTREGA,"
                                    " :TROCOPARAENTREGA, :PBM)"),
                     {}, {}, this)
    // The procedures date what the receipts write with the server's date.
    // DATAMOVIMENTO of an instalment receipt is the server's date the
    // receipt window showed the debt for, which the procedure works the debt
    // out for again (NULL without one); a remittance's stays NULL: no
    // made-up day reaches the database.
    , ProcBaixa(dm.IBDolvero, IBTProcVenda, QStringLiteral("ProcBaixa"),
                QStringLiteral("EXECUTE PROCEDURE PROC_EXECUTABAIXA(:DATAMOVIMENTO, :NUMEROSERIE, :CAIXA, :CODIGOCLIENTE,"
                               " :VALORPAGO, :MULTAMANUAL, :VALORDINHEIRO, :SELETIVO, NEXT VALUE FOR GEN_NUMEROCOO,"
                               " :CONTADOR, :IDSESSAO)"),
                {}, {}, this)
    , ProcBaixaConvenio(dm.IBDolvero, IBTProcVenda, QStringLiteral("ProcBaixaConvenio"),
                        QStringLiteral("EXECUTE PROCEDURE PROC_EXECUTABAIXACONVENIO(:DATAMOVIMENTO, :NUMEROSERIE,"
                                       " :REMESSA, :VALORDINHEIRO, :CAIXA, NEXT VALUE FOR GEN_NUMEROCOO, :CONTADOR,"
                                       " :IDSESSAO, :RECEBIMENTORETAGUARDA)"),
                        {}, {}, this)
    , TBNumeros(dm.IBDolvero, IBTProcVenda, QStringLiteral("TBNumeros"),
                QStringLiteral("SELECT NEXT VALUE FOR GEN_CODIGOVENDA AS CODIGOVENDA,"
                               " NEXT VALUE FOR GEN_NUMEROCOO AS NUMEROCOO FROM RDB$DATABASE"),
                {}, {}, this)
    , TBTrabalho(dm.IBDolvero, IBTProcVenda, QStringLiteral("TBTrabalho"),
                 QStringLiteral("SELECT COUNT(*) AS LINHAS, COALESCE(SUM(VALORTOTAL), 0) AS TOTAL FROM AUXVENDAS"),
                 {QStringLiteral("WHERE CAIXA = :CAIXA")}, {}, this)
    , TBItensVenda(dm.IBDolvero, IBTProcVenda, QStringLiteral("TBItensVenda"),
                   QStringLiteral("SELECT SEQUENCIAL, CODIGOPRODUTO, PRODUTO, QUANTIDADE, PRECOUNITARIO AS VALORUNITARIO,"
                                  " SUBTOTAL, DESCONTO, PRECOTOTAL AS VALORTOTAL, DATA, HORA, NUMEROCOO FROM VENDAS"),
                   {QStringLiteral("WHERE VENDA = :CODIGOVENDA")}, QStringLiteral("ORDER BY SEQUENCIAL"), this)
    , TBParcelasPrazo(dm.IBDolvero, IBTProcVenda, QStringLiteral("TBParcelasPrazo"),
                      QStringLiteral("SELECT VENCIMENTO, VALORRESTANTE AS VALOR FROM PARCELADECOMPRA"),
                      {QStringLiteral("WHERE CODIGOVENDA = :CODIGOVENDA AND VALORRESTANTE <> 0")},
                      QStringLiteral("ORDER BY VENCIMENTO"), this)
    , QCupomPrograma(dm.IBDolvero, IBTProcVenda, QStringLiteral("QCupomPrograma"),
                     QStringLiteral("UPDATE VENDASFARMACIAPOPULAR SET NUMEROCUPOMFISCAL = :CUPOM"),
                     {QStringLiteral("WHERE CODIGOVENDA = :CODIGOVENDA")}, {}, this)
    , TBVendedor(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("TBVendedor"),
                 QStringLiteral("SELECT NOME FROM FUNCIONARIOS"), {QStringLiteral("WHERE CODIGO = :CODIGO")}, {}, this)
    , TBClienteComprovante(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("TBClienteComprovante"),
                           QStringLiteral("SELECT C.MATRICULA, C.CONVENIOS, CV.NOME AS NOMECONVENIO FROM CLIENTES C"
                                          " LEFT JOIN CONVENIOS CV ON CV.CODIGO = C.CONVENIOS"),
                           {QStringLiteral("WHERE C.CODIGO = :CODIGO")}, {}, this)
    , dm_(dm)
{
    // What the recording changed in the work rows shows at once, and goes
    // to the XML mirror of the work tables.
    IBTProcVenda.AfterCommit = [this] {
        // The commit is already done when this runs, so an error while refreshing cannot undo the
        // recording.
        guardHandler(this, [this] {
            for (Consulta *consulta : {&dm_.TBAuxVendas, &dm_.TBAuxCheques, &dm_.TBAuxCartao}) {
                // A closed query stays closed: it has nothing on show to bring up to date.
                if (consulta->aberta())
                    consulta->atualiza();
            }
        });
        GravaEspelhoAposGravacao(dm_, EspelhoTrabalho);
    };
}

// Gives no value both when the till has no session row and when the row's IDSESSAO is NULL. The
// query belongs to the data module and is shared, so it is closed and opened again to read the
// current state for this till; it is left open on the row found.
std::optional<int> GravacaoVenda::sessaoAberta(int caixa)
{
    dm_.TBSessaoCaixa.fecha();
    dm_.TBSessaoCaixa.parametro(QStringLiteral("TERMINAL"), std::int64_t(caixa));
    dm_.TBSessaoCaixa.abre();
    const fb::Row *linha = dm_.TBSessaoCaixa.linhaAtual();
    const std::optional<std::int64_t> id = linha ? linha->integer(QStringLiteral("IDSESSAO")) : std::nullopt;
    return id ? std::optional<int>(int(*id)) : std::nullopt;
}

// Builds the salesperson's line of the receipt: code 7 with the name ANA gives "|VENDEDOR(A): 7 -
// ANA". The result goes into DadosComprovanteVenda::linhaVendedor, where empty means no line.
QString GravacaoVenda::LinhaVendedor(int codigo)
{
    TBVendedor.fecha();
    TBVendedor.parametro(QStringLiteral("CODIGO"), inteiro(codigo));
    TBVendedor.abre();
    QString linha;
    // Exactly one row is required, which also guarantees that linhaAtual has a row to read. An
    // unknown code leaves the line empty.
    if (TBVendedor.quantidade() == 1)
        linha = QStringLiteral("|VENDEDOR(A): ") + QString::number(codigo) + QStringLiteral(" - ")
            + TBVendedor.linhaAtual()->string(QStringLiteral("NOME"));
    TBVendedor.fecha();
    return linha;
}

// Reads what a credit receipt shows about the customer. An unknown code gives a ClienteComprovante
// as it is created, without an error. The LEFT JOIN in the query keeps customers who have no
// agreement.
GravacaoVenda::ClienteComprovante GravacaoVenda::dadosCliente(int codigo)
{
    TBClienteComprovante.fecha();
    TBClienteComprovante.parametro(QStringLiteral("CODIGO"), inteiro(codigo));
    TBClienteComprovante.abre();
    ClienteComprovante cliente;
    if (const fb::Row *linha = TBClienteComprovante.linhaAtual()) {
        cliente.matricula = linha->string(QStringLiteral("MATRICULA"));
        // NULL and 0 both mean that the customer has no agreement, and convenio is then left
        // unset. The test is on the code, not on the joined name.
        if (linha->integer(QStringLiteral("CONVENIOS")).value_or(0) != 0)
            cliente.convenio = linha->string(QStringLiteral("NOMECONVENIO"));
    }
    TBClienteComprovante.fecha();
    return cliente;
}

// Binds the parameters for both sale procedures. They are bound by name, so the different argument
// order of the two statements does not matter here. The sale's numbers come from venda, where
// tentaGravar put them, and the rest from d. A parameter added to either statement has to be bound
// here too.
void GravacaoVenda::parametrosDaVenda(Consulta &p, const DadosVenda &d, const VendaGravada &venda, bool aPrazo)
{
    p.parametro(QStringLiteral("CODIGOVENDA"), inteiro(venda.codigoVenda));
    p.parametro(QStringLiteral("PREVENDA"), inteiro(d.preVenda));
    p.parametro(QStringLiteral("CAIXA"), inteiro(d.caixa));
    p.parametro(QStringLiteral("CODIGOCLIENTE"), inteiro(d.codigoCliente));
    p.parametro(QStringLiteral("NOMECLIENTE"), d.nomeCliente);
    p.parametro(QStringLiteral("DOCUMENTOCLIENTE"), d.documentoCliente);
    p.parametro(QStringLiteral("CODIGOATENDENTE"), inteiro(d.codigoAtendente));
    p.parametro(QStringLiteral("VALORDINHEIRO"), fb::toValue(d.valorDinheiro));
    p.parametro(QStringLiteral("FARMACIAPOPULAR"), sim(d.farmaciaPopular));
    p.parametro(QStringLiteral("SOLICITACAO"), inteiro(d.solicitacao));
    p.parametro(QStringLiteral("NUMEROCOO"), inteiro(venda.numeroCoo));
    p.parametro(QStringLiteral("NUMEROSERIE"), NumeroSerieVenda);
    p.parametro(QStringLiteral("CONTADOR"), inteiro(0));
    p.parametro(QStringLiteral("IDSESSAO"), sessao(d.idSessao));
    p.parametro(QStringLiteral("NOMEENTREGA"), d.nomeEntrega);
    p.parametro(QStringLiteral("TELEFONEENTREGA"), d.telefoneEntrega);
    p.parametro(QStringLiteral("ENDERECOENTREGA"), d.enderecoEntrega);
    p.parametro(QStringLiteral("BAIRROENTREGA"), d.bairroEntrega);
    p.parametro(QStringLiteral("CIDADEENTREGA"), d.cidadeEntrega);
    p.parametro(QStringLiteral("SETORENTREGA"), inteiro(d.setorEntrega));
    p.parametro(QStringLiteral("TROCOPARAENTREGA"), fb::toValue(d.trocoEntrega));
    p.parametro(QStringLiteral("PBM"), d.pbm);
    // These four names exist only in the statement of ProcVendaPrazo, so aPrazo has to match the
    // procedure passed in.
    if (aPrazo) {
        p.parametro(QStringLiteral("ENTRADA"), fb::toValue(d.entrada));
        p.parametro(QStringLiteral("NUMEROPARCELAS"), inteiro(d.numeroParcelas));
        p.parametro(QStringLiteral("CLASSECOBRANCA"), inteiro(d.classeCobranca));
        p.parametro(QStringLiteral("CONVENIO"), inteiro(d.convenio));
    }
}

// Common path of cash and credit sales. The procedure and aPrazo go together: the flag decides
// which parameters are bound and whether instalments are read and required.
std::optional<VendaGravada> GravacaoVenda::grava(Consulta &procedimento, const DadosVenda &dados, bool aPrazo)
{
    // The numbers are drawn once: a try lost to another terminal leaves
    // nothing under them, and the next one records the sale with them.
    VendaGravada numeros;
    return RepeteTransacao([&] { return tentaGravar(procedimento, dados, aPrazo, numeros); });
}

// One attempt at the sale, in a fixed order: draw the numbers, measure the work rows, bind,
// execute, read back, compare, commit. Returns no value when the sale was not recorded, and throws
// when the connection is lost. The numbers are passed by reference so that they outlive a failed
// attempt.
std::optional<VendaGravada> GravacaoVenda::tentaGravar(Consulta &procedimento, const DadosVenda &dados, bool aPrazo,
                                                       VendaGravada &numeros)
{
    auto transacao = dm_.IniciarTransacao(procedimento);
    VendaGravada venda;
    std::int64_t linhasTrabalho = 0;
    Money totalTrabalho;
    try {
        // Zero means that no numbers have been drawn yet. Firebird generators are not rolled back
        // with a transaction, so numbers drawn by a failed attempt are not handed to another
        // terminal and can be used again on the next one.
        if (numeros.codigoVenda == 0) {
            TBNumeros.fecha();
            TBNumeros.abre();
            numeros.codigoVenda = int(TBNumeros.linhaAtual()->integer(QStringLiteral("CODIGOVENDA")).value_or(0));
            numeros.numeroCoo = int(TBNumeros.linhaAtual()->integer(QStringLiteral("NUMEROCOO")).value_or(0));
            TBNumeros.fecha();
        }
        venda.codigoVenda = numeros.codigoVenda;
        venda.numeroCoo = numeros.numeroCoo;
        // What the procedure is about to record, as the work rows hold it.
        TBTrabalho.fecha();
        TBTrabalho.parametro(QStringLiteral("CAIXA"), inteiro(dados.caixa));
        TBTrabalho.abre();
        // Count and total have to be taken before the procedure runs, because recording the sale
        // changes the work rows. A till without work rows gives 0 and a zero total, which the
        // comparison further down refuses.
        linhasTrabalho = TBTrabalho.linhaAtual()->integer(QStringLiteral("LINHAS")).value_or(0);
        totalTrabalho = TBTrabalho.linhaAtual()->money(QStringLiteral("TOTAL")).value_or(Money());
        TBTrabalho.fecha();
        parametrosDaVenda(procedimento, dados, venda, aPrazo);
    } catch (const std::exception &erro) {
        if (conexaoPerdida(erro))
            throw; // for the program's error handler; the owner rolls back
        showError(exceptionText(erro));
        return std::nullopt; // the owner rolls back
    }
    // Executes the procedure but does not commit, so its rows can be read below and still be
    // undone.
    if (!dm_.FinalizarTransacao(procedimento, false, true))
        return std::nullopt;

    // The rows as recorded, read in the same transaction: a sale whose rows
    // do not add up to its work rows is not committed.
    bool confere = false;
    try {
        // The procedure numbers the programme's row with the sale's own
        // document; the programme was told the printer's coupon.
        if (dados.farmaciaPopular && dados.cupomFiscalPrograma > 0) {
            // Runs in the sale's transaction, so the coupon number is undone together with the
            // sale if the comparison fails.
            QCupomPrograma.parametro(QStringLiteral("CUPOM"), inteiro(dados.cupomFiscalPrograma));
            QCupomPrograma.parametro(QStringLiteral("CODIGOVENDA"), inteiro(venda.codigoVenda));
            QCupomPrograma.executa();
        }
        TBItensVenda.fecha();
        TBItensVenda.parametro(QStringLiteral("CODIGOVENDA"), inteiro(venda.codigoVenda));
        TBItensVenda.abre();
        // These are the rows handed back for the receipt, in SEQUENCIAL order, so it lists what
        // was recorded and not what the screen held.
        venda.itens = TBItensVenda.linhas();
        TBItensVenda.fecha();
        if (aPrazo) {
            TBParcelasPrazo.fecha();
            TBParcelasPrazo.parametro(QStringLiteral("CODIGOVENDA"), inteiro(venda.codigoVenda));
            TBParcelasPrazo.abre();
            venda.parcelas = TBParcelasPrazo.linhas();
            TBParcelasPrazo.fecha();
        }

        Money total;
        for (const fb::Row &linha : venda.itens)
            total += linha.money(QStringLiteral("VALORTOTAL")).value_or(Money());
        // Null only when no row was recorded. In that case all_of does not call the lambda, so the
        // pointer is not dereferenced, and the row count makes the comparison fail.
        const fb::Row *primeira = venda.itens.empty() ? nullptr : &venda.itens.front();
        // Every row has to carry the document number drawn for this sale and the same time as the
        // first row. This catches rows that were already under the same sale code from another
        // recording. A NULL NUMEROCOO does not match either.
        const bool mesmoDocumento = std::all_of(venda.itens.begin(), venda.itens.end(), [&](const fb::Row &linha) {
            return linha.integer(QStringLiteral("NUMEROCOO")) == std::optional<std::int64_t>(venda.numeroCoo)
                && linha[QStringLiteral("HORA")] == (*primeira)[QStringLiteral("HORA")];
        });
        // With 3 work rows totalling 45.00, recorded rows of 20.00, 15.00 and 10.00 pass; 2 rows,
        // or a total of 44.99, do not. The total is compared exactly, with no tolerance. A credit
        // sale also needs at least one instalment with an amount still open, since TBParcelasPrazo
        // leaves out those at zero.
        confere = linhasTrabalho > 0 && std::int64_t(venda.itens.size()) == linhasTrabalho && total == totalTrabalho
            && mesmoDocumento && (!aPrazo || !venda.parcelas.empty());
    } catch (const std::exception &erro) {
        // Undone before the message is shown, so the procedure's uncommitted rows are not held
        // while the user reads it.
        transacao.desfaz();
        if (conexaoPerdida(erro))
            throw; // for the program's error handler
        showError(exceptionText(erro));
        return std::nullopt;
    }
    if (!confere) {
        transacao.desfaz();
        showError(Inconsistencia);
        return std::nullopt;
    }
    // Commits without executing again; a second execution would record the sale twice. This commit
    // sets off the refresh of the work queries.
    if (!dm_.FinalizarTransacao(procedimento, true, false))
        return std::nullopt;
    return venda;
}

// The result's parcelas stays empty for a cash sale, as instalments are read only for credit.
std::optional<VendaGravada> GravacaoVenda::gravaVendaVista(const DadosVenda &dados)
{
    return grava(ProcVendaVista, dados, false);
}

std::optional<VendaGravada> GravacaoVenda::gravaVendaPrazo(const DadosVenda &dados)
{
    return grava(ProcVendaPrazo, dados, true);
}

// Records a customer's payment of instalments. Each attempt binds the parameters afresh and
// returns whether it was committed.
bool GravacaoVenda::gravaBaixa(const DadosBaixa &dados)
{
    return RepeteTransacao([&] { return tentaGravarBaixa(dados); });
}

// Unlike a sale, nothing is read back, so the procedure is executed and committed in one call. The
// document number is drawn inside the statement itself, so no number is carried from one attempt
// to the next or returned to the caller.
bool GravacaoVenda::tentaGravarBaixa(const DadosBaixa &dados)
{
    auto transacao = dm_.IniciarTransacao(ProcBaixa);
    // An invalid date is sent as NULL, so the procedure is told that no debt day was shown.
    ProcBaixa.parametro(QStringLiteral("DATAMOVIMENTO"),
                        dados.diaDebito.isValid() ? fb::Value(dados.diaDebito) : fb::Value());
    ProcBaixa.parametro(QStringLiteral("NUMEROSERIE"), NumeroSerieRecibo);
    ProcBaixa.parametro(QStringLiteral("CAIXA"), inteiro(dados.caixa));
    ProcBaixa.parametro(QStringLiteral("CODIGOCLIENTE"), inteiro(dados.codigoCliente));
    ProcBaixa.parametro(QStringLiteral("VALORPAGO"), fb::toValue(dados.valorPago));
    ProcBaixa.parametro(QStringLiteral("MULTAMANUAL"), fb::toValue(dados.multaManual));
    ProcBaixa.parametro(QStringLiteral("VALORDINHEIRO"), fb::toValue(dados.valorDinheiro));
    ProcBaixa.parametro(QStringLiteral("SELETIVO"), dados.seletivo);
    ProcBaixa.parametro(QStringLiteral("CONTADOR"), inteiro(0));
    ProcBaixa.parametro(QStringLiteral("IDSESSAO"), sessao(dados.idSessao));
    return dm_.FinalizarTransacao(ProcBaixa, true, true);
}

// Records the receipt of an agreement's remittance, with the same retry as gravaBaixa.
bool GravacaoVenda::gravaBaixaConvenio(const DadosBaixaConvenio &dados)
{
    return RepeteTransacao([&] { return tentaGravarBaixaConvenio(dados); });
}

// The remittance number alone says what is being paid: no customer and no total amount are sent,
// only the part received in cash. Execution and commit are again a single step, with the document
// number drawn by the statement.
bool GravacaoVenda::tentaGravarBaixaConvenio(const DadosBaixaConvenio &dados)
{
    auto transacao = dm_.IniciarTransacao(ProcBaixaConvenio);
    ProcBaixaConvenio.parametro(QStringLiteral("NUMEROSERIE"), NumeroSerieRecibo);
    ProcBaixaConvenio.parametro(QStringLiteral("REMESSA"), inteiro(dados.remessa));
    ProcBaixaConvenio.parametro(QStringLiteral("VALORDINHEIRO"), fb::toValue(dados.valorDinheiro));
    ProcBaixaConvenio.parametro(QStringLiteral("CAIXA"), inteiro(dados.caixa));
    ProcBaixaConvenio.parametro(QStringLiteral("CONTADOR"), inteiro(0));
    ProcBaixaConvenio.parametro(QStringLiteral("IDSESSAO"), sessao(dados.idSessao));
    return dm_.FinalizarTransacao(ProcBaixaConvenio, true, true);
}

} // namespace dolvero::pos
