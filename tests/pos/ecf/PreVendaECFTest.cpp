// The sale screen's fiscal sale path with a pre-sale, against the fake
// printer with the fiscal module's tag set by the test: the pre-sale made
// the open sale, a pending pre-sale printed and cancelled, the printer's
// state when the screen first shows.

#include "common/janelas/CurrencyEdit.h"
#include "common/processo/Clock.h"
#include "pos/dialogos/TFrmMensagem.h"
#include "pos/fiscal/ArquivoECF.h"
#include "pos/fiscal/ArquivosInstalacao.h"
#include "pos/fiscal/ComandosECF.h"
#include "pos/fiscal/CriptografiaKelmo.h"
#include "pos/principal/FormulariosPDV.h"
#include "pos/venda/QuadroVenda.h"
#include "pos/venda/TFrmPreVenda.h"
#include "tests/pos/configuracoes/FakeGaveta.h"
#include "tests/pos/venda/TelaDeVenda.h"
#include "tests/support/ClienteTefFalso.h"
#include "tests/support/ImpressoraFiscalFalsa.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QLabel>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

// The serial begins with letters, so everything that stores it must keep it as text. The printer,
// the data module and ECF.CRY all receive this same value.
const QString SeriePreVenda = QStringLiteral("BE0123456789012345");
// The instalment dates in preVenda lie one and two months after this day. The database's
// CURRENT_DATE and QDate::currentDate() do not follow it, so expectations about those dates ask
// their own source.
const QDateTime AgoraPreVenda(QDate(2026, 12, 14), QTime(10, 0, 0));

// Terminal 7 with the fake printer (free, its clock the terminal's, rate
// 18%), ECF.CRY of its serial, customer 12 and pre-sales made at terminal 8.
class PreVendaECF : public test::TelaDeVenda
{
protected:
    PreVendaECF()
    {
        auto falsa = std::make_unique<test::ImpressoraFiscalFalsa>();
        // The raw pointer is taken before the printer is moved into dm, which owns it from then
        // on. It may be used only while dm still holds this printer.
        ecf = falsa.get();
        ecf->serie = SeriePreVenda;
        ecf->relogio = AgoraPreVenda;
        ecf->movimento = AgoraPreVenda.date();
        // The counters start above zero. Tests that need a coupon number read ecf->coo after the
        // call instead of counting on from 120.
        ecf->coo = 120;
        ecf->ccf = 80;
        // This is the rate that item 7891 of the pre-sale carries; the coupon later shows it as
        // the code " T18".
        ecf->adicionaAliquota(QLatin1Char('T'), reais(u"18"));
        dm.DefineECF(std::move(falsa));
        dm.NumeroSerieECF = SeriePreVenda;
        QByteArray bytes;
        // Each line is encrypted on its own and ended with CR LF outside the encryption, so the
        // file can be split into lines before anything is decrypted.
        for (const QString &linha : {QStringLiteral("ecfModeloB"), SeriePreVenda, QStringLiteral("7"),
                                     QStringLiteral("0,00")})
            bytes += CriptografiaKelmo(linha, true).toLatin1() + "\r\n";
        test::writeBytes(pasta.path(ArquivoECF), bytes);
        // By default a form that opens is answered with Return. Tests that care which form opens
        // put their own handler here before pressing the key.
        outroFormulario = [](QDialog &form) { QTest::keyClick(&form, Qt::Key_Return); };
        // The code, name, address and document match what preVenda passes to the procedure. The
        // document keeps its punctuation here, while the cancelled coupon's record is expected
        // with the digits alone.
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, ENDERECORESIDENCIAL, CIC) "
                                  "VALUES (12, 'MARIA DA SILVA', 'RUA A, 10', '123.456.789-09')"));
        // Seller 31 is the one the pre-sale names. The full name stands only in this row, so a
        // receipt line showing "ANA VENDEDORA" must have been looked up here.
        db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, PDV) VALUES (31, 'ANA VENDEDORA', 'N')"));
    }

    // A pre-sale of terminal 8's items: 2 x 10,00 (18%), 1 x 3,50 (exempt)
    // and a discount of 1,00 on the sale; the credit one with instalments
    // of 5,00 and 7,50 and an entry of 10,00.
    int preVenda(bool prazo, int solicitacao = 0, const QString &pbm = {})
    {
        item(OutroCaixa, 1, QStringLiteral("7891"), QStringLiteral("DIPIRONA"), u"2", u"10");
        item(OutroCaixa, 2, QStringLiteral("7892"), QStringLiteral("GAZE"), u"1", u"3,50");
        item(OutroCaixa, 3, QStringLiteral("XXDESCONTOXX"), QStringLiteral("DESCONTO"), u"1", u"0");
        db.execute(QStringLiteral("UPDATE AUXVENDAS SET TRIBUTACAO = ?, ALIQUOTA = 18 WHERE CODIGOPRODUTO = '7891'"),
                   {QStringLiteral("Base de Cálculo Integral")});
        db.execute(QStringLiteral("UPDATE AUXVENDAS SET TRIBUTACAO = 'Isenta', UNIDADE = '' WHERE CODIGOPRODUTO = '7892'"));
        // The discount is a row like the items, entered with price 0 and then given a negative
        // total, so summing VALORTOTAL yields the net value of the sale.
        db.execute(QStringLiteral("UPDATE AUXVENDAS SET VALORTOTAL = -1 WHERE CODIGOPRODUTO = 'XXDESCONTOXX'"));
        if (prazo) {
            db.execute(QStringLiteral("INSERT INTO AUXPARCELAMENTO (CAIXA, VENCIMENTO, VALOR) VALUES (8, DATE '2027-01-14', 5)"));
            db.execute(QStringLiteral("INSERT INTO AUXPARCELAMENTO (CAIXA, VENCIMENTO, VALOR) VALUES (8, DATE '2027-02-14', 7.5)"));
        }
        // The placeholders are, in order, the kind of sale, the entry, the number of instalments,
        // the request number and the PBM. The credit form passes 3 instalments because the entry
        // counts as one beside the two staged rows.
        db.execute(QStringLiteral("EXECUTE PROCEDURE PROC_PREVENDA(8, ?, 12, 'MARIA DA SILVA', '123.456.789-09', "
                                  "'RUA A, 10', 'JOAO', '3333-4444', 'RUA B, 20', 'CENTRO', 'CIDADE', 2, 50, 0, 31, ?, "
                                  "?, ?, 'ANA', 'x', ?)"),
                   {prazo ? QStringLiteral("PRAZO") : QStringLiteral("VISTA"), fb::toValue(reais(prazo ? u"10" : u"0")),
                    std::int64_t(prazo ? 3 : 0), std::int64_t(solicitacao), pbm});
        // Till 8 is left empty, so a second call in the same test stages only its own three items
        // and two instalments.
        db.execute(QStringLiteral("DELETE FROM AUXVENDAS WHERE CAIXA = 8"));
        db.execute(QStringLiteral("DELETE FROM AUXPARCELAMENTO WHERE CAIXA = 8"));
        // The number is read back as the highest one stored, which is right because each new
        // pre-sale gets a number above the earlier ones and nothing else creates them meanwhile.
        return int(*db.query(QStringLiteral("SELECT MAX(PREVENDA) AS N FROM DADOSPREVENDA")).front().integer(
            QStringLiteral("N")));
    }

    // Turns each row into one string, its columns in SELECT order joined by '|', so a whole result
    // can be compared at once. Values are in display form: a date and an amount give
    // "14/01/2027|5,00". Queries that may return several rows need an ORDER BY to compare
    // reliably.
    QStringList linhas(const QString &sql)
    {
        QStringList out;
        for (const fb::Row &linha : db.query(sql)) {
            QStringList campos;
            for (int i = 0; i < linha.size(); ++i)
                campos << fb::displayText(linha.at(i));
            out << campos.join(QLatin1Char('|'));
        }
        return out;
    }

    // Borrowed from dm, which owns the printer; never delete it here.
    test::ImpressoraFiscalFalsa *ecf = nullptr;
    // Built from the same moment as the printer's clock, so terminal and printer agree, and kept
    // for the whole life of the fixture.
    Clock::Fixed relogio{AgoraPreVenda};
};

// The rate matters only for the two "Base de Cálculo" texts, where it follows " T" without
// needless decimals: 18 gives " T18" and 12,25 gives " T12,25". Blanks around the text are
// ignored, and a text that is not recognised falls back to "FF", the same code as tax
// substitution.
TEST(PreVendaAliquota, EachTaxTextGivesThePrintersCode)
{
    const struct
    {
        const char *tributacao;
        const char16_t *aliquota;
        const char *codigo;
    } casos[] = {
        {"Isenta", u"0", "II"},
        {"Não Tributada", u"0", "NN"},
        {"Substituição Tributária", u"18", "FF"},
        {"Base de Cálculo Integral", u"18", " T18"},
        {"Base de Cálculo Reduzida", u"7,5", " T7,5"},
        {" Base de Cálculo Integral ", u"12,25", " T12,25"},
        {"qualquer outra", u"18", "FF"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TPDV::AliquotaPreVenda(QString::fromUtf8(c.tributacao), Money::parse(c.aliquota).value()),
                  QString::fromUtf8(c.codigo))
            << c.tributacao;
}

// Loads at till 7 a credit pre-sale made at till 8 and checks each place the sale now lives in:
// the screen's fields, till 7's working tables, the sale's keys in QuadroVenda and the coupon at
// the printer.
TEST_F(PreVendaECF, ACreditPreVendaBecomesTheOpenSaleWithItsRowsInstalmentsButTheEntryAndKeys)
{
    const int numero = preVenda(true);
    abreTela();
    pdv->DefineModulo(2);
    // Drops the commands sent while the screen opened, so the checks below see only those of the
    // load.
    ecf->comandos.clear();
    ASSERT_TRUE(pdv->RealizarVenda(numero, 1));

    EXPECT_EQ(pdv->PreVendaCarregada, numero);
    // 2 x 10,00 + 3,50 - 1,00, with the discount already taken off.
    EXPECT_EQ(pdv->TotalVenda, reais(u"22,50"));
    EXPECT_EQ(pdv->ValorAcrescimoDesconto, reais(u"-1"));
    EXPECT_EQ(pdv->ValorEntrada, reais(u"10"));
    // The count includes the entry, although only two instalment rows reach AUXPARCELAMENTO below.
    EXPECT_EQ(pdv->ParcelasVenda, 3);
    EXPECT_EQ(pdv->Label8->text(), TPDV::VendaAPrazo);
    EXPECT_EQ(pdv->Label6->text(), QStringLiteral("12 - MARIA DA SILVA"));

    // Every row, the discount included, must carry seller 31 and the pre-sale's number. The date
    // expected is the system's, not the fixed clock's, and %1 and %2 are filled into all three
    // strings afterwards.
    EXPECT_EQ(linhas(QStringLiteral("SELECT ITEM, CODIGOPRODUTO, QUANTIDADE, VALORTOTAL, ATENDENTE, PREVENDA, DATA "
                                    "FROM AUXVENDAS WHERE CAIXA = 7 ORDER BY ITEM")),
              (QStringList{QStringLiteral("1|7891|2,000|20,00|31|%1|%2"), QStringLiteral("2|7892|1,000|3,50|31|%1|%2"),
                           QStringLiteral("3|XXDESCONTOXX|1,000|-1,00|31|%1|%2")}
                   .replaceInStrings(QStringLiteral("%1"), QString::number(numero))
                   .replaceInStrings(QStringLiteral("%2"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))));
    // The entry of 10,00 must not appear as an instalment here; it is held in ValorEntrada and
    // would otherwise be charged twice.
    EXPECT_EQ(linhas(QStringLiteral("SELECT VENCIMENTO, VALOR FROM AUXPARCELAMENTO WHERE CAIXA = 7 ORDER BY VENCIMENTO")),
              (QStringList{QStringLiteral("14/01/2027|5,00"), QStringLiteral("14/02/2027|7,50")}));

    const QuadroVenda q = pdv->quadro();
    EXPECT_EQ(q.le(QuadroVenda::StatusVenda), QStringLiteral("Prazo"));
    EXPECT_EQ(q.le(QuadroVenda::NumeroParcelas), 3);
    EXPECT_EQ(q.le(QuadroVenda::Entrada), reais(u"10"));
    EXPECT_EQ(q.le(QuadroVenda::NumeroCliente), 12);
    EXPECT_EQ(q.le(QuadroVenda::DocCliente), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(q.le(QuadroVenda::NumeroPreVenda), numero);
    EXPECT_EQ(q.le(QuadroVenda::NomeEntrega), QStringLiteral("JOAO"));
    EXPECT_EQ(q.le(QuadroVenda::SetorEntrega), 2);
    EXPECT_EQ(q.le(QuadroVenda::TrocoEntrega), reais(u"50"));

    // The coupon: the customer, the items with their codes, the discount.
    EXPECT_EQ(ecf->consumidor, QStringLiteral("123.456.789-09|MARIA DA SILVA|RUA A, 10"));
    EXPECT_TRUE(ecf->comandos.contains(QStringLiteral("AbreCupom"))) << ecf->comandos.join(u',').toStdString();
    // The two blanks are intended: one separates the command from its argument, the other belongs
    // to the code " T18".
    EXPECT_TRUE(ecf->comandos.contains(QStringLiteral("VendeItem  T18"))) << ecf->comandos.join(u',').toStdString();
    EXPECT_TRUE(ecf->comandos.contains(QStringLiteral("VendeItem II"))) << ecf->comandos.join(u',').toStdString();
}

// Cancelling a pending pre-sale prints it and cancels that coupon, then leaves three traces that
// must agree: a row in CUPONSCANCELADOS, the mark on the pre-sale with the same serial and coupon
// number, and an empty working table at till 7.
TEST_F(PreVendaECF, ACancelledPreVendaOfALetteredSerialIsRecordedMarkedAndClearedTogether)
{
    const int numero = preVenda(false);
    abreTela();
    pdv->DefineModulo(2);
    ecf->comandos.clear();
    ASSERT_TRUE(pdv->CancelaPreVenda(numero, 1));

    EXPECT_TRUE(ecf->comandos.contains(QStringLiteral("CancelaCupom"))) << ecf->comandos.join(u',').toStdString();
    // Read after the call, because the coupon printed for the cancellation moves the printer's
    // counter on from its starting value.
    const QString coo = QString::number(ecf->coo);
    // The customer's document is stored without punctuation: 123.456.789-09 becomes 12345678909.
    EXPECT_EQ(linhas(QStringLiteral("SELECT CAIXA, TIPO, DOCCLIENTE, NUMEROSERIE, NUMEROCOO FROM CUPONSCANCELADOS")),
              QStringList{QStringLiteral("7|1|12345678909|%1|%2").arg(SeriePreVenda, coo)});
    EXPECT_EQ(linhas(QStringLiteral("SELECT CANCELADA, NUMEROSERIEECF, NUMEROCOO FROM DADOSPREVENDA WHERE PREVENDA = %1")
                         .arg(numero)),
              QStringList{QStringLiteral("Y|%1|%2").arg(SeriePreVenda, coo)});
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM AUXVENDAS WHERE CAIXA = 7")), QStringList{QStringLiteral("0")});
}

// The trigger makes the update of DADOSPREVENDA fail, so the row for CUPONSCANCELADOS must not
// survive on its own. Both writes have to stand or fall together, and the pre-sale must stay as it
// was.
TEST_F(PreVendaECF, AFailingWriteRecordsNothingAndKeepsThePreVendaOpen)
{
    // Made before the trigger exists, so the trigger meets only the update that the cancellation
    // attempts.
    const int numero = preVenda(false);
    db.executeImmediate(QStringLiteral("CREATE EXCEPTION E_TESTE_PREVENDA 'gravação recusada'"));
    db.executeImmediate(QStringLiteral("CREATE TRIGGER TRG_TESTE_PREVENDA FOR DADOSPREVENDA BEFORE UPDATE AS "
                                       "BEGIN EXCEPTION E_TESTE_PREVENDA; END"));
    // Lets the update raise the exception whichever user the connection has, so the text shown to
    // the operator is the trigger's own and not a complaint about permissions.
    db.executeImmediate(QStringLiteral("GRANT USAGE ON EXCEPTION E_TESTE_PREVENDA TO PUBLIC"));
    abreTela();
    pdv->DefineModulo(2);
    paineis.clear();
    // The failure is reported as a false result and one panel with the database's text; no
    // exception may reach the caller.
    EXPECT_FALSE(pdv->CancelaPreVenda(numero, 1));
    ASSERT_EQ(paineis.size(), 1);
    EXPECT_TRUE(paineis.front().contains(QStringLiteral("gravação recusada"))) << paineis.front().toStdString();
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM CUPONSCANCELADOS")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT CANCELADA, NUMEROCOO FROM DADOSPREVENDA WHERE PREVENDA = %1").arg(numero)),
              QStringList{QStringLiteral("N|0")});
}

// Each state needs a new screen, because the message belongs to the first showing. The blocked
// printer allows queries only, while the free one greets the operator.
TEST_F(PreVendaECF, FormShowUnderTheFiscalModuleTellsThePrintersState)
{
    struct Caso
    {
        EstadoECF estado;
        QString mensagem;
    };
    const Caso casos[] = {
        {EstadoECF::Bloqueada,
         QStringLiteral("ECF Bloqueado!!! Redução Z já emitida!!! Você poderá somente fazer consultas!!!")},
        {EstadoECF::Livre,
         QStringLiteral("\nECF liberado para uso... Bom Trabalho!!!\n\nPressione ENTER para continuar...\n")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        ecf->estadoAtual = c.estado;
        paineis.clear();
        RegistraFormulariosPDV();
        pdv = std::make_unique<TPDV>(dm);
        // The module is set before show(), since the printer's state is told while the screen
        // first shows. The other tests set it after abreTela and therefore see no such message.
        pdv->DefineModulo(2);
        pdv->show();
        // Lets the work that showing the window put in the event queue run; TelaPronta is checked
        // only after it.
        QCoreApplication::processEvents();
        ASSERT_TRUE(pdv->TelaPronta);
        EXPECT_TRUE(paineis.contains(c.mensagem)) << paineis.join(u'/').toStdString();
        // The bar already holds the path of AUTENTIC.TXT in the test's folder, yet it must stay
        // hidden.
        EXPECT_EQ(pdv->BarraMensagem->text(),
                  QStringLiteral("Lista de Arquivos Autenticados: ") + QDir(pasta.path()).filePath(QStringLiteral("AUTENTIC.TXT")));
        EXPECT_TRUE(pdv->BarraMensagem->isHidden());
        // Destroys this screen before the next one is built, so two of them never share dm and the
        // printer.
        pdv.reset();
    }
    // Under the delivered module nothing is said.
    paineis.clear();
    abreTela();
    EXPECT_TRUE(paineis.isEmpty()) << paineis.join(u'/').toStdString();
}

// Walks through the refusals of F5 one condition at a time, each step lifting the one before, so
// the message shown tells which check stopped the key.
TEST_F(PreVendaECF, F5OpensTheLoaderOnlyUnderTheFiscalModuleOnlineWithoutItems)
{
    abreTela();
    iniciaVenda();
    std::vector<QString> abertos;
    // Records the class of every form that opens and closes it with Escape. The list must still be
    // empty after the three refusals, which proves that the loader was not even shown briefly.
    outroFormulario = [&abertos](QDialog &form) {
        abertos.push_back(QString::fromLatin1(form.metaObject()->className()));
        QTest::keyClick(&form, Qt::Key_Escape);
    };

    // The delivered module.
    tecla(Qt::Key_F5);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Rotina disponível apenas para módulo fiscal!!!")});

    // Offline: the offline refusal.
    pdv->DefineModulo(2);
    mensagens.asked.clear();
    paineis.clear();
    dm.ModoOffline = true;
    tecla(Qt::Key_F5);
    // The refusal may come as a message or as a panel. Adding both lists accepts either way but
    // demands exactly one text in total.
    EXPECT_EQ(textos() + paineis, QStringList{QStringLiteral("Rotina não disponível em modo off-line!!!")});
    // Must be put back, or the next F5 would stop at the offline refusal and never reach the check
    // for items.
    dm.ModoOffline = false;

    // With an item: the sale has begun.
    item(Caixa, 1, QStringLiteral("7891"), QStringLiteral("DIPIRONA"), u"1", u"10");
    mensagens.asked.clear();
    tecla(Qt::Key_F5);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Você já iniciou uma venda!!!")});
    EXPECT_TRUE(abertos.empty());

    // F10 while pre-sales are blocked at this till.
    pdv->BloqueioPreVenda = true;
    mensagens.asked.clear();
    tecla(Qt::Key_F10);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Módulo não habilitado quando a Pré-Venda está desabilitada no Caixa!!!")});
}

// The second F12 reaches a loader that has already done its work and must have no effect. A second
// load would show as another AbreCupom or as more than three rows at till 7.
TEST_F(PreVendaECF, F12TwiceInTheLoaderLoadsThePreVendaOnce)
{
    const int numero = preVenda(false);
    abreTela();
    pdv->DefineModulo(2);
    iniciaVenda();
    ecf->comandos.clear();
    int carregadores = 0;
    // The cast tells the loader from other forms, which are dismissed with Escape. Counting only
    // loaders shows that F5 opened it once.
    outroFormulario = [&carregadores](QDialog &form) {
        if (qobject_cast<TFrmPreVenda *>(&form)) {
            ++carregadores;
            QTest::keyClick(&form, Qt::Key_F12);
            QTest::keyClick(&form, Qt::Key_F12);
        } else {
            QTest::keyClick(&form, Qt::Key_Escape);
        }
    };
    tecla(Qt::Key_F5);
    EXPECT_EQ(carregadores, 1);
    EXPECT_EQ(pdv->PreVendaCarregada, numero);
    EXPECT_EQ(ecf->comandos.count(QStringLiteral("AbreCupom")), 1) << ecf->comandos.join(u',').toStdString();
    // Three rows are the two items and the discount.
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM AUXVENDAS WHERE CAIXA = 7")), QStringList{QStringLiteral("3")});
    // The sale screen went on to the payment page of the cash sale.
    EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
}

// Follows a cash pre-sale from the loader through payment to the recorded sale, then checks that
// sale and pre-sale point to each other and that the screen has let go of it.
TEST_F(PreVendaECF, ALoadedPreVendaIsRecordedWithItsSellerAndMarkedSold)
{
    const int numero = preVenda(false);
    abreTela();
    pdv->DefineModulo(2);
    iniciaVenda();
    outroFormulario = [](QDialog &form) {
        QTest::keyClick(&form, qobject_cast<TFrmPreVenda *>(&form) ? Qt::Key_F12 : Qt::Key_Escape);
    };
    tecla(Qt::Key_F5);
    ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
    // The field may already hold an amount, so it is selected first and the typing replaces it.
    // 30,00 covers the 22,50 due.
    pdv->hhfCurrencyEdit1->selectAll();
    QTest::keyClicks(pdv->hhfCurrencyEdit1, QStringLiteral("30,00"));
    // Two Returns lead from the amount to the final page; the third one, after the check, records
    // the sale.
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaFinal));
    tecla(Qt::Key_Return);
    // The name is the one in FUNCIONARIOS, not the shorter 'ANA' handed to PROC_PREVENDA.
    EXPECT_EQ(pdv->LinhaVendedor, QStringLiteral("|VENDEDOR(A): 31 - ANA VENDEDORA"));
    // DISTINCT shows that no row of the sale was recorded with another number or with none.
    EXPECT_EQ(linhas(QStringLiteral("SELECT DISTINCT PREVENDA FROM VENDAS")), QStringList{QString::number(numero)});
    // The pre-sale is marked sold with the text NAOFISCAL where a cancelled one carries the
    // printer's serial.
    EXPECT_EQ(linhas(QStringLiteral("SELECT CONSOLIDADA, NUMEROSERIEECF FROM DADOSPREVENDA")),
              QStringList{QStringLiteral("Y|NAOFISCAL")});
    // Back to 0, so the next sale is not taken for part of this pre-sale.
    EXPECT_EQ(pdv->PreVendaCarregada, 0);
}

// With no entry to collect there is nothing left to ask, so F12 in the loader must go straight to
// a recorded sale instead of stopping at a payment page.
TEST_F(PreVendaECF, ACreditPreVendaWithoutEntryIsRecordedAtOnceByF12)
{
    const int numero = preVenda(true);
    // Reshapes the usual credit pre-sale: the entry goes away and the two instalments grow to
    // 10,00 + 12,50 = 22,50, so they still cover the whole sale. The count drops from 3 to 2
    // because the entry was one of them.
    db.execute(QStringLiteral("UPDATE DADOSPREVENDA SET VALORENTRADA = 0, NUMEROPARCELAS = 2"));
    // Unlike AUXPARCELAMENTO, this table keeps the entry as a row of its own marked 'Y', so
    // clearing VALORENTRADA alone would leave it behind.
    db.execute(QStringLiteral("DELETE FROM PARCELASPREVENDA WHERE ENTRADA = 'Y'"));
    db.execute(QStringLiteral("UPDATE PARCELASPREVENDA SET VALOR = 10 WHERE VALOR = 5"));
    db.execute(QStringLiteral("UPDATE PARCELASPREVENDA SET VALOR = 12.5 WHERE VALOR = 7.5"));
    abreTela();
    pdv->DefineModulo(2);
    iniciaVenda();
    outroFormulario = [](QDialog &form) {
        QTest::keyClick(&form, qobject_cast<TFrmPreVenda *>(&form) ? Qt::Key_F12 : Qt::Key_Escape);
    };
    tecla(Qt::Key_F5);
    // Recorded at once: the instalments form never asked, the idle panel back.
    EXPECT_TRUE(paineis.isEmpty()) << paineis.join(u'/').toStdString();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Operação realizada com sucesso !!!")});
    EXPECT_TRUE(pdv->painelLivre());
    // The recorded instalments keep the pre-sale's dates and values; nothing is divided again.
    EXPECT_EQ(linhas(QStringLiteral("SELECT VENCIMENTO, VALOR FROM PARCELADECOMPRA ORDER BY VENCIMENTO")),
              (QStringList{QStringLiteral("14/01/2027|10,00"), QStringLiteral("14/02/2027|12,50")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT CONSOLIDADA FROM DADOSPREVENDA WHERE PREVENDA = %1").arg(numero)),
              QStringList{QStringLiteral("Y")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM AUXVENDAS WHERE CAIXA = 7")), QStringList{QStringLiteral("0")});
}

// Loads two pre-sales with request 555 that differ only in their PBM and must set Image3's Tag to
// 0 and 1. The second one replaces the first on the same screen.
TEST_F(PreVendaECF, AProgrammePreVendaMarksItsProgrammeByItsPBM)
{
    const std::pair<QString, int> casos[] = {{QString(), 0}, {QStringLiteral("E-PHARMA"), 1}};
    abreTela();
    pdv->DefineModulo(2);
    for (const auto &[pbm, tag] : casos) {
        SCOPED_TRACE(pbm.toStdString());
        const int numero = preVenda(false, 555, pbm);
        pdv->Image3->hide();
        // Neither case yields -1, so a right Tag must come from this load and not from the round
        // before. Hiding the image first serves the same end.
        pdv->Image3->setProperty("Tag", -1);
        // The loader is built directly instead of through F5, which refuses to open once the sale
        // has items, as it does in the second round.
        TFrmPreVenda carregador(dm, *pdv);
        // F12RealizaVenda acts on the record the table stands on, so the table has to be placed on
        // this pre-sale first.
        ASSERT_TRUE(carregador.TBDadosPreVenda.localiza(QStringLiteral("PREVENDA"), std::int64_t(numero)));
        carregador.F12RealizaVenda();
        EXPECT_FALSE(pdv->Image3->isHidden());
        EXPECT_EQ(pdv->Image3->property("Tag").toInt(), tag);
        EXPECT_EQ(pdv->PreVendaCarregada, numero);
        EXPECT_EQ(pdv->Edit1->text(), QStringLiteral("555"));
        // Still -1 in the second round: the discount is set anew and not added to that of the
        // pre-sale loaded before.
        EXPECT_EQ(pdv->ValorAcrescimoDesconto, reais(u"-1"));
        EXPECT_EQ(pdv->quadro().le(QuadroVenda::NomeCliente), QStringLiteral("MARIA DA SILVA"));
    }
}

// The loader already stands on the pre-sale when another terminal cancels it and its customer
// disappears. F12 must check the stored state again, tell both problems in this order and load
// nothing.
TEST_F(PreVendaECF, APreVendaCancelledElsewhereWithItsCustomerDeletedGivesBothMessages)
{
    const int numero = preVenda(true);
    abreTela();
    pdv->DefineModulo(2);
    TFrmPreVenda carregador(dm, *pdv);
    ASSERT_TRUE(carregador.TBDadosPreVenda.localiza(QStringLiteral("PREVENDA"), std::int64_t(numero)));
    db.execute(QStringLiteral("UPDATE DADOSPREVENDA SET CANCELADA = 'Y' WHERE PREVENDA = ?"), {std::int64_t(numero)});
    db.execute(QStringLiteral("DELETE FROM CLIENTES WHERE CODIGO = 12"));
    mensagens.asked.clear();
    carregador.F12RealizaVenda();
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Transação não permitida!!! A Pré-Venda %1 já foi cancelada por "
                                                    "outro terminal!!!").arg(numero),
                                     QStringLiteral("O Cliente cadastrado na Pré-Venda %1 não foi encontrado no "
                                                    "Cadastro de Clientes!!!").arg(numero)}));
    EXPECT_EQ(pdv->PreVendaCarregada, 0);
    // The list no longer shows it, and the loader is free again.
    EXPECT_TRUE(carregador.TBDadosPreVenda.vazia());
    EXPECT_EQ(carregador.Panel2->property("Tag").toInt(), 0);
    mensagens.asked.clear();
    // Asking again must give an answer about the empty list, which shows that the refused attempt
    // did not leave the loader locked.
    carregador.F12RealizaVenda();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Não foi selecionada nenhuma Pré-Venda!!!")});
}

// Prints the open sale as a pre-sale document: a coupon with items and payment that is closed and
// then cancelled. It uses up a pre-sale number without storing a pre-sale, and the sale at till 7
// remains open.
TEST_F(PreVendaECF, TheOpenSalePrintedAsAPreVendaDocumentTakesANewNumberAndKeepsTheSale)
{
    // Made only to learn the last number in use, so the document's number can be foretold.
    const int anterior = preVenda(false);
    abreTela();
    pdv->DefineModulo(2);
    pdv->Identificacao.md5 = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    item(Caixa, 1, QStringLiteral("7891"), QStringLiteral("DIPIRONA"), u"2", u"10");
    // The price is 3,55 here, so the total is 20,00 + 3,55 = 23,55 and cannot be mistaken for a
    // pre-sale's amount.
    item(Caixa, 2, QStringLiteral("7892"), QStringLiteral("GAZE"), u"1", u"3,55");
    QuadroVenda q = pdv->quadro();
    // Written through this handle but read by the screen: the document comes back, digits only, in
    // the cancelled coupon's record.
    q.grava(QuadroVenda::DocCliente, QStringLiteral("123.456.789-09"));
    q.grava(QuadroVenda::NomeCliente, QStringLiteral("MARIA DA SILVA"));
    ecf->comandos.clear();
    ASSERT_TRUE(pdv->ImprimeOrcamentoECF());

    // The number after the last pre-sale's, and the next pre-sale past it.
    const int numero = anterior + 1;
    // The number is padded with zeros to ten digits, so 2 is printed as PV0000000002.
    EXPECT_EQ(ecf->mensagemFechamento,
              QStringLiteral("MD5: 0123456789ABCDEF0123456789ABCDEF\nPV%1").arg(numero, 10, 10, QLatin1Char('0')));
    // A new pre-sale gets the number after the document's, which proves that the document really
    // took its own. The helper stages its rows at till 8, so the count for till 7 below is not
    // disturbed.
    EXPECT_EQ(preVenda(false), numero + 1);
    EXPECT_EQ(ecf->comandos.filter(QStringLiteral("VendeItem")).size(), 2) << ecf->comandos.join(u',').toStdString();
    EXPECT_TRUE(ecf->comandos.contains(QStringLiteral("EfetuaPagamento DINHEIRO 23,55")))
        << ecf->comandos.join(u',').toStdString();
    EXPECT_EQ(ecf->comandos.last(), QStringLiteral("CancelaCupom"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT CAIXA, TIPO, DOCCLIENTE, NUMEROSERIE, NUMEROCOO FROM CUPONSCANCELADOS")),
              QStringList{QStringLiteral("7|1|12345678909|%1|%2").arg(SeriePreVenda, QString::number(ecf->coo))});
    // The sale goes on: its rows stay, no pre-sale was recorded for the document.
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM AUXVENDAS WHERE CAIXA = 7")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM DADOSPREVENDA WHERE PREVENDA = %1").arg(numero)),
              QStringList{QStringLiteral("0")});
}

// The receipt is a gerencial report and not a coupon, so the printer must see exactly one command.
TEST_F(PreVendaECF, TheReceiptOfInstalmentsIsAGerencialReportWithTheOpenBalance)
{
    // The value is placed in the SQL text, hence the decimal point; %1 occurs twice, making the
    // whole of each instalment still open.
    for (const char *valor : {"40.10", "25.45"})
        db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, VENCIMENTO, "
                                  "VALOR, VALORPAGO, VALORRESTANTE, MULTA) VALUES (12, 90, 'VENDA 90', "
                                  "CURRENT_DATE + 30, %1, 0, %1, 0)")
                       .arg(QLatin1String(valor)));
    abreTela();
    pdv->DefineModulo(2);
    pdv->ClienteRecebimento = 12;
    pdv->ValorRecebimento = reais(u"30,05");
    pdv->Label6->setText(QStringLiteral("12 - MARIA DA SILVA"));
    ecf->comandos.clear();
    ASSERT_TRUE(pdv->ComprovanteFiscalRecebimento());

    EXPECT_EQ(ecf->comandos, QStringList{QStringLiteral("RelatorioGerencial 1")});
    // The payment date is compared with the database's date, since the fixed clock stands at
    // another day.
    const QString hoje = db.query(QStringLiteral("SELECT CURRENT_DATE AS D FROM RDB$DATABASE"))
                             .front()
                             .date(QStringLiteral("D"))
                             ->toString(QStringLiteral("dd/MM/yyyy"));
    // Guards the mid() below, which compares the last seven lines and leaves open what the report
    // prints before them.
    ASSERT_GE(ecf->relatorio.size(), 7);
    // The balance is what the table holds, 40,10 + 25,45 = 65,55. This method does not take the
    // 30,05 off.
    EXPECT_EQ(ecf->relatorio.mid(ecf->relatorio.size() - 7),
              (QStringList{QStringLiteral("NAO E DOCUMENTO FISCAL"), QStringLiteral("COMPROVANTE DE PAGAMENTO"),
                           QStringLiteral("CLIENTE: 12 - MARIA DA SILVA"), QStringLiteral("DATA DO PAGAMENTO: ") + hoje,
                           QStringLiteral("VALOR DO PAGAMENTO: ") + reais(u"30,05").formatCurrency(),
                           QStringLiteral("SALDO RESTANTE: ") + reais(u"65,55").formatCurrency(),
                           QStringLiteral("MUITO OBRIGADO!!!")}));
}

// Runs one payment method through four situations: a credit sale, a programme sale, cards left to
// the card-payment client and a receipt of instalments. The flags EfetuouPagamento... in
// QuadroVenda remember what is already registered, so a repeated call does not pay twice.
TEST_F(PreVendaECF, EachPaymentKindIsRegisteredOnceAndTheCouponClosedWithTheDigest)
{
    abreTela();
    pdv->DefineModulo(2);
    pdv->Identificacao.md5 = QStringLiteral("FEDCBA");
    pdv->FormaPagamentoCrediario = QStringLiteral("CREDIARIO");
    pdv->FormaPagamentoFP = QStringLiteral("FARM.POPULAR");
    pdv->FormaPagamentoCheque = QStringLiteral("CHEQUE");
    pdv->FormaPagamentoCartao = QStringLiteral("CARTAO");
    pdv->TotalizadorRecebimento = QStringLiteral("RECEBIMENTO");
    struct Caso
    {
        const char *nome;
        QString status;
        bool fp;
        QStringList pagamentos;
    };
    // On credit, 100,25 less the entry of 30,00 leaves 70,25 for CREDIARIO, and the entry splits
    // into 10,00 + 12,50 + 7,50. In the programme sale the first payment is the government's share
    // of 4,10 instead. The order of the payments is part of the check.
    const Caso casos[] = {
        {"credit with an entry in cash, cheque and card", QStringLiteral("Prazo"), false,
         {QStringLiteral("EfetuaPagamento CREDIARIO 70,25"), QStringLiteral("EfetuaPagamento DINHEIRO 10,00"),
          QStringLiteral("EfetuaPagamento CHEQUE 12,50"), QStringLiteral("EfetuaPagamento CARTAO 7,50")}},
        {"cash sale of the programme", QStringLiteral("Vista"), true,
         {QStringLiteral("EfetuaPagamento FARM.POPULAR 4,10"), QStringLiteral("EfetuaPagamento DINHEIRO 10,00"),
          QStringLiteral("EfetuaPagamento CHEQUE 12,50"), QStringLiteral("EfetuaPagamento CARTAO 7,50")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QuadroVenda q = pdv->quadro();
        // Also clears the flags of kinds already paid; left set by the previous case, they would
        // make every payment be skipped.
        q.zera();
        q.grava(QuadroVenda::StatusVenda, c.status);
        q.grava(QuadroVenda::ValorDinheiro, reais(u"10"));
        q.grava(QuadroVenda::FarmaciaPopular, c.fp);
        q.grava(QuadroVenda::FPTotalGoverno, reais(u"4,10"));
        pdv->TotalVenda = reais(u"100,25");
        pdv->ValorEntrada = reais(u"30");
        pdv->TotalCheques = reais(u"12,5");
        pdv->TotalCartoes = reais(u"7,5");
        // The coupon is opened from a free printer in each round, whatever state the round before
        // left.
        ecf->estadoAtual = EstadoECF::Livre;
        AbreCupomECF(dm);
        // Forgets the opening of the coupon, so what remains was sent by EfetuaPagamentoECF alone.
        ecf->comandos.clear();
        ASSERT_TRUE(pdv->EfetuaPagamentoECF());
        EXPECT_EQ(ecf->comandos.filter(QStringLiteral("EfetuaPagamento")), c.pagamentos);
        EXPECT_EQ(ecf->comandos.last(), QStringLiteral("FechaCupom"));
        EXPECT_EQ(ecf->mensagemFechamento, QStringLiteral("MD5: FEDCBA"));
        // The screen set these flags through its own access to the sale, and q sees them, so both
        // work on the same values.
        for (const auto *chave : {&QuadroVenda::EfetuouPagamentoDinheiro, &QuadroVenda::EfetuouPagamentoCheque,
                                  &QuadroVenda::EfetuouPagamentoCartao})
            EXPECT_TRUE(q.le(*chave)) << chave->nome.toStdString();

        // Again on a new coupon: every kind already paid is skipped.
        AbreCupomECF(dm);
        ecf->comandos.clear();
        ASSERT_TRUE(pdv->EfetuaPagamentoECF());
        EXPECT_TRUE(ecf->comandos.filter(QStringLiteral("EfetuaPagamento")).isEmpty())
            << ecf->comandos.join(u',').toStdString();
    }

    // Card transactions pending at the card-payment client: the cards and
    // the coupon's closing are left to it.
    auto cliente = std::make_unique<test::ClienteTefFalso>();
    // One pending transaction is enough to change the path: no CARTAO payment and no FechaCupom
    // may be sent, although TotalCartoes still holds 7,50 from the last case.
    cliente->pendentes = {{reais(u"7,5"), QStringLiteral("VISA"), QStringLiteral("1")}};
    dm.DefineTEF(std::move(cliente));
    QuadroVenda q = pdv->quadro();
    q.zera();
    q.grava(QuadroVenda::StatusVenda, QStringLiteral("Vista"));
    q.grava(QuadroVenda::ValorDinheiro, reais(u"10"));
    AbreCupomECF(dm);
    ecf->comandos.clear();
    ASSERT_TRUE(pdv->EfetuaPagamentoECF());
    // The exact list proves what is left out. The cheque of 12,50 comes from TotalCheques, which
    // zera() does not touch.
    EXPECT_EQ(ecf->comandos, (QStringList{QStringLiteral("SubtotalizaCupom 0,00"),
                                          QStringLiteral("EfetuaPagamento DINHEIRO 10,00"),
                                          QStringLiteral("EfetuaPagamento CHEQUE 12,50")}));
    EXPECT_FALSE(q.le(QuadroVenda::EfetuouPagamentoCartao));
    // The coupon was left open on purpose, so the state is set back by hand before the receipt.
    ecf->estadoAtual = EstadoECF::Livre;

    // A receipt of instalments: a non-fiscal document, no coupon's payment.
    q.zera();
    q.grava(QuadroVenda::StatusVenda, QStringLiteral("Recebimento"));
    pdv->ValorRecebimento = reais(u"30,05");
    ecf->comandos.clear();
    // The total runs on across documents, so only the difference made by this call is compared.
    const Money antes = ecf->totalNF;
    ASSERT_TRUE(pdv->EfetuaPagamentoECF());
    EXPECT_EQ(ecf->comandos, QStringList{QStringLiteral("NaoFiscalCompleto RECEBIMENTO")});
    EXPECT_EQ(ecf->totalNF - antes, reais(u"30,05"));
}

// A drawer closed by the operator after it was asked three times.
class GavetaFechadaAposPerguntas : public test::FakeGaveta
{
public:
    explicit GavetaFechadaAposPerguntas(TDatacliente &dm) : dm_(dm) {}
    // Each question is a chance to look at the lock while the caller is still waiting. The drawer
    // says open on questions 1 and 2 and closed from the third on, so a caller that waits for it
    // is bound to finish.
    bool gavetaAberta() override
    {
        ++perguntas;
        // Once seen, the lock stays noted, even if input is free again at a later question.
        bloqueada = bloqueada || dm_.EntradaBloqueada();
        aberta = perguntas < 3;
        return aberta;
    }
    int perguntas = 0;
    bool bloqueada = false;

private:
    TDatacliente &dm_;
};

// VerificaEstadoGaveta keeps asking until the drawer reports closed, holds the input lock
// meanwhile and must release it before returning.
TEST_F(PreVendaECF, AnOpenDrawerLocksInputUntilItIsClosed)
{
    abreTela();
    auto gaveta = std::make_unique<GavetaFechadaAposPerguntas>(dm);
    // Taken before the drawer is moved into dm, and valid as long as dm keeps it.
    GavetaFechadaAposPerguntas &g = *gaveta;
    g.ativar();
    dm.ACBRGaveta = std::move(gaveta);
    pdv->VerificaEstadoGaveta();
    EXPECT_EQ(g.perguntas, 3);
    EXPECT_TRUE(g.bloqueada);
    EXPECT_FALSE(dm.EntradaBloqueada());

    // Closed, or inactive: nothing is asked again.
    g.perguntas = 10;
    pdv->VerificaEstadoGaveta();
    EXPECT_EQ(g.perguntas, 11);
    g.desativar();
    pdv->VerificaEstadoGaveta();
    // The count stays at 11: an inactive drawer is not asked at all.
    EXPECT_EQ(g.perguntas, 11);
}

} // namespace
