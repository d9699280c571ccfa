// The fiscal printer's layer against the fake printer, with the fiscal
// module's gate opened by the test (the module tag, the printer put in the
// data module), and as the program is delivered, with the gate closed.

#include "common/configuracao/DolveroConfig.h"
#include "common/processo/Clock.h"
#include "pos/dialogos/TFrmTentarNovamente.h"
#include "pos/fiscal/ArquivoECF.h"
#include "pos/fiscal/ArquivosInstalacao.h"
#include "pos/fiscal/ComandosECF.h"
#include "pos/fiscal/CriptografiaKelmo.h"
#include "pos/venda/QuadroVenda.h"
#include "tests/pos/venda/TelaDeVenda.h"
#include "tests/support/CaminhosTeste.h"
#include "tests/support/ImpressoraFiscalFalsa.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QProcess>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

// Ends in a digit, so it gives no additional-memory flag: the MFADICIONAL written for it further
// down is blank.
const QString SerieFalsa = QStringLiteral("BE0123456789012345");

// The checkout of terminal 7 with the fake printer in its data module,
// connected and free, its rates 18% and 7% (ICMS) and 5% (service), and the
// serial of ECF.CRY kept as ConectarECF keeps it.
class CamadaECF : public test::TelaDeVenda
{
protected:
    CamadaECF()
    {
        auto falsa = std::make_unique<test::ImpressoraFiscalFalsa>();
        // The data module takes ownership below, so this plain pointer is what the tests steer the
        // printer with. It holds good until another printer is put in the module.
        ecf = falsa.get();
        ecf->adicionaAliquota(QLatin1Char('T'), reais(u"18"));
        ecf->adicionaAliquota(QLatin1Char('T'), reais(u"7"));
        ecf->adicionaAliquota(QLatin1Char('S'), reais(u"5"));
        // The number of the last document: the next one opened is 121.
        ecf->coo = 120;
        ecf->ccf = 80;
        dm.DefineECF(std::move(falsa));
        dm.NumeroSerieECF = SerieFalsa;
        // Answers the forms that open while a test runs, after noting their class. The retry
        // question gets ENTER or Esc as retentar says; any other form gets ENTER, since an
        // unanswered modal form would block the test.
        outroFormulario = [this](QDialog &form) {
            abertos << form.metaObject()->className();
            if (qobject_cast<TFrmTentarNovamente *>(&form))
                QTest::keyClick(&form, retentar ? Qt::Key_Return : Qt::Key_Escape);
            else
                QTest::keyClick(&form, Qt::Key_Return);
        };
    }

    // ECF.CRY with these lines, each encoded as the installation encodes it.
    void arquivoECF(const QString &modelo, const QString &serie, const QString &linha3, const QString &total)
    {
        QByteArray bytes;
        // The order is fixed: model, serial, third line, grand total. Each line is encoded by
        // itself and the line ends are left plain, so the file can be split before it is decoded.
        for (const QString &linha : {modelo, serie, linha3, total})
            bytes += CriptografiaKelmo(linha, true).toLatin1() + "\r\n";
        test::writeBytes(pasta.path(ArquivoECF), bytes);
    }
    // The usual file with just the grand total chosen. The default of 0,00 has a meaning of its
    // own: VerificaECF then takes the total from the printer instead of comparing.
    void arquivoECF(const QString &total = QStringLiteral("0,00"))
    {
        arquivoECF(QStringLiteral("ecfModeloB"), SerieFalsa, QStringLiteral("7"), total);
    }
    // The file must be there, as the result is dereferenced unchecked. A total that cannot be read
    // also comes out as 0,00, so tests compare with other amounts.
    QString linha4() const { return LeArquivoECF(pasta.path())->grandeTotal.value_or(Money()).format(2); }

    // The statement must return a row and name its count N; a null there would be dereferenced.
    std::int64_t contaLinhas(const QString &sql) { return *db.query(sql).front().integer(QStringLiteral("N")); }

    test::ImpressoraFiscalFalsa *ecf = nullptr;
    bool retentar = false; // the answer to the retry question
    QStringList abertos;   // the forms shown, by class
};

// --- Tables ---

TEST_F(CamadaECF, ATaxCodeGoesUnchangedWhenThePrinterHasItsRateAndAsFFWhenNot)
{
    struct Caso
    {
        QString codigo;
        QString enviado;
    };
    // Case and outer blanks do not matter for the match, but the text goes on as it came: "18 t"
    // stays in lower case and " nn " keeps its blanks. The printer has no 12% rate, so "12 T"
    // becomes FF, as does a code of no known form.
    const Caso casos[] = {
        {QStringLiteral("18 T"), QStringLiteral("18 T")}, {QStringLiteral("18 t"), QStringLiteral("18 t")},
        {QStringLiteral("7 T"), QStringLiteral("7 T")},   {QStringLiteral("12 T"), QStringLiteral("FF")},
        {QStringLiteral("5 T"), QStringLiteral("FF")}, // a service rate is no ICMS rate
        {QStringLiteral("II"), QStringLiteral("II")},     {QStringLiteral("NN"), QStringLiteral("NN")},
        {QStringLiteral("FF"), QStringLiteral("FF")},     {QStringLiteral(" nn "), QStringLiteral(" nn ")},
        {QStringLiteral("XYZ"), QStringLiteral("FF")},
    };
    // Items are sold within an open receipt. It stays open for all the rows, and clearing the
    // commands before each sale leaves just that sale's command to compare.
    ecf->AbreCupom();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo.toStdString());
        EXPECT_EQ(AliquotaParaECF(*ecf, c.codigo), c.enviado);
        // The printer gets the code the routine sends.
        ecf->comandos.clear();
        // A raw quantity counts thousandths, so 1000 is one unit.
        ASSERT_TRUE(VendeItemECF(dm, QStringLiteral("7891"), QStringLiteral("ITEM"), c.codigo, Quantity::fromRaw(1000),
                                 reais(u"2,50"), Money(), QStringLiteral("UN")));
        EXPECT_EQ(ecf->comandos, QStringList{QStringLiteral("VendeItem ") + c.enviado});
    }
}

TEST_F(CamadaECF, TheMFFlagIsTheSerialsLastLetterUpperCased)
{
    // A small a at the end gives A; a serial ending in a digit, or an empty one, gives no flag
    // rather than the digit.
    const std::pair<QString, QString> casos[] = {
        {QStringLiteral("BE0123456789a"), QStringLiteral("A")},
        {QStringLiteral("BE012345678Z"), QStringLiteral("Z")},
        {QStringLiteral("BE0123456789"), QString()},
        {QString(), QString()},
    };
    for (const auto &[serie, flag] : casos) {
        SCOPED_TRACE(serie.toStdString());
        ecf->serie = serie;
        EXPECT_EQ(dm.MemoriaFiscalAdicional(), flag);
    }
}

TEST_F(CamadaECF, ClocksSixtyMinutesApartPassAndSixtyOneFail)
{
    // VerificaECF looks at the file, the serial and the total before the clock, so these must be
    // in order for a row to reach the comparison of times.
    arquivoECF();
    const QDateTime agora(QDate(2026, 12, 14), QTime(10, 0, 0));
    Clock::Fixed relogio(agora);
    struct Caso
    {
        int minutos;
        bool passa;
    };
    // The limit is inclusive and works in both directions: a printer at 11:00 or 09:00 passes
    // against 10:00, while 11:01 and 08:59 fail.
    for (const Caso &c : {Caso{0, true}, Caso{60, true}, Caso{-60, true}, Caso{61, false}, Caso{-61, false}}) {
        SCOPED_TRACE(c.minutos);
        paineis.clear();
        ecf->relogio = agora.addSecs(c.minutos * 60);
        EXPECT_EQ(dm.VerificaECF(false), c.passa);
        if (c.passa) {
            EXPECT_TRUE(paineis.isEmpty());
        } else {
            // Names both clocks, so a row of 61 minutes shows 11:01:00 for the printer beside the
            // server's fixed 10:00:00.
            EXPECT_EQ(paineis, QStringList{QStringLiteral("Diferença de Data e Hora entre \nservidor e ecf excede o "
                                                          "permitido!!!\nData e Hora do ECF: %1\nData e Hora do "
                                                          "Servidor: 14/12/2026 10:00:00")
                                               .arg(ecf->relogio.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")))});
        }
    }
    // Skipping the state checks skips the clock too.
    EXPECT_TRUE(dm.VerificaECF(true));
}

// --- Connecting and checking ---

TEST_F(CamadaECF, ConectarECFAnswersEachCodeFromTheFileAndThePrinter)
{
    // The printer is found again on every row; the ECF rows stay as the rows left them.
    struct Caso
    {
        const char *nome;
        std::optional<QStringList> arquivo; // model, serial, line 3, grand total; none: no file
        QString seriePrinter;
        bool recusaAtivacao;
        // The port on which the search finds the printer after the configured one has refused;
        // empty when the search finds none.
        QString portaEncontrada;
        // Switches the printer off in the middle of its registration.
        bool desligaAoCadastrar;
        int codigo;
        // Rows added to ECF by this connection alone.
        int novasLinhas;
    };
    const QStringList certo{QStringLiteral("ecfModeloB"), SerieFalsa, QStringLiteral("7"), QStringLiteral("0,00")};
    // Returns a copy of the good file with a single line changed, so a row's code can come from
    // that line only.
    auto com = [&](int linha, const QString &valor) {
        QStringList l = certo;
        l[linha] = valor;
        return l;
    };
    // Code 3 is no file, 4 an unusable line, 0 a printer that does not become active, 2 another
    // serial, 1 connected, and 5 a printer lost while being registered. Order counts: "nova" adds
    // the row for its serial and "conhecida" must then find it, giving 1 and 0 new rows. The last
    // two use serials of their own, so each adds a row again.
    const Caso casos[] = {
        {"sem ECF.CRY", std::nullopt, SerieFalsa, false, {}, false, 3, 0},
        {"grande total ilegível", com(3, QStringLiteral("XX")), SerieFalsa, false, {}, false, 4, 0},
        {"grande total vazio", com(3, QString()), SerieFalsa, false, {}, false, 4, 0},
        {"sem modelo", com(0, QString()), SerieFalsa, false, {}, false, 4, 0},
        {"sem série", com(1, QString()), SerieFalsa, false, {}, false, 4, 0},
        {"sem linha 3", com(2, QString()), SerieFalsa, false, {}, false, 4, 0},
        {"não ativa", certo, SerieFalsa, true, {}, false, 0, 0},
        {"outra série", certo, QStringLiteral("OUTRA0001"), false, {}, false, 2, 0},
        {"nova", certo, SerieFalsa, false, {}, false, 1, 1},
        {"conhecida", certo, SerieFalsa, false, {}, false, 1, 0},
        {"encontrada em outra porta", com(1, QStringLiteral("BE77")), QStringLiteral("BE77"), true,
         QStringLiteral("COM3"), false, 1, 1},
        {"desligada ao cadastrar", com(1, QStringLiteral("BE88")), QStringLiteral("BE88"), false, {}, true, 5, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Rows share the folder, so a file written by an earlier row must go, or "sem ECF.CRY"
        // would depend on its place in the table.
        QFile::remove(pasta.path(ArquivoECF));
        if (c.arquivo)
            arquivoECF((*c.arquivo)[0], (*c.arquivo)[1], (*c.arquivo)[2], (*c.arquivo)[3]);
        // The same fake serves every row, so all it may have kept is set back here. It starts
        // inactive, which makes ConectarECF do the activation itself.
        ecf->ativaAgora = false;
        ecf->serie = c.seriePrinter;
        ecf->recusaAtivacao = c.recusaAtivacao;
        ecf->portaEncontrada = c.portaEncontrada;
        ecf->setRetentar(false);
        // Called with the name of each reading. Going inactive at the grand total puts the loss
        // inside the registration: the code is 5, yet the new row stays.
        ecf->aoLer = [&](const QString &leitura) {
            if (c.desligaAoCadastrar && leitura == QLatin1String("grandeTotal"))
                ecf->ativaAgora = false;
        };
        // The rows of earlier cases remain in the table, so the difference is compared and not the
        // count.
        const std::int64_t antes = contaLinhas(QStringLiteral("SELECT COUNT(*) AS N FROM ECF"));
        EXPECT_EQ(dm.ConectarECF(), c.codigo);
        EXPECT_EQ(contaLinhas(QStringLiteral("SELECT COUNT(*) AS N FROM ECF")) - antes, c.novasLinhas);
        // Got as far as the printer: retrying is on.
        EXPECT_EQ(ecf->retentar(), c.arquivo && c.codigo != 4);
        if (c.arquivo) {
            // The module keeps the serial from the file, not the printer's: with OUTRA0001
            // connected it still holds the file's, and an unusable file leaves its own, even an
            // empty one.
            EXPECT_EQ(dm.NumeroSerieECF, (*c.arquivo)[1]);
        }
    }
    // The function refers to the loop's current row, which is gone now, so it must be removed
    // before the printer is read again.
    ecf->aoLer = {};
    // The printer was set by the file's model, the port, speed and time-out
    // of dolvero.ini (defaults), and the port it was found on was kept there.
    EXPECT_TRUE(ecf->comandos.contains(QStringLiteral("configura ecfModeloB COM1 9600 3")));
    EXPECT_EQ(DolveroConfig(pasta.path()).portaECF(), QStringLiteral("COM3"));
    // The new row: the printer's identification, CODIGO from GEN_ECF_ID.
    const std::vector<fb::Row> linhas = db.query(
        QStringLiteral("SELECT E.*, (SELECT GEN_ID(GEN_ECF_ID, 0) FROM RDB$DATABASE) AS GERADOR FROM ECF E "
                       "WHERE NUMEROSERIE = ?"),
        {SerieFalsa});
    ASSERT_EQ(linhas.size(), 1u);
    const fb::Row &linha = linhas.front();
    // GEN_ID with a step of 0 reads the generator without moving it. Three rows were added in all
    // and this was the first, so with the generator at 12 its code is 10.
    EXPECT_EQ(linha.integer(QStringLiteral("CODIGO")), linha.integer(QStringLiteral("GERADOR")).value() - 2);
    EXPECT_EQ(linha.string(QStringLiteral("MARCA")), QStringLiteral("MARCA ECF"));
    EXPECT_EQ(linha.string(QStringLiteral("MODELO")), QStringLiteral("MP-4000 TH FI"));
    EXPECT_EQ(linha.string(QStringLiteral("MFADICIONAL")).trimmed(), QString());
    EXPECT_EQ(linha.integer(QStringLiteral("NUMEROUSUARIO")), 1);
    EXPECT_EQ(linha.integer(QStringLiteral("NUMEROCAIXA")), 1);
    EXPECT_EQ(linha.integer(QStringLiteral("COOINICIAL")), 1);
    EXPECT_EQ(linha.string(QStringLiteral("VERSAOSOFTWAREBASICO")), QStringLiteral("01.00.02"));
    EXPECT_EQ(linha.date(QStringLiteral("DATASOFTWAREBASICO")), QDate(2025, 3, 10));
}

TEST_F(CamadaECF, VerificaECFTellsWhatIsWrongInOrder)
{
    // The program's clock is set to the printer's, so no row can fail on the difference of times
    // instead of its own fault.
    Clock::Fixed relogio(ecf->relogio);
    struct Caso
    {
        const char *nome;
        std::function<void()> prepara;
        QString mensagem; // empty: it passes
    };
    // Each row keeps what the rows before it left. The differing total sets the printer to 10,01;
    // the blocked row writes 10,01 to the file, so the totals agree and the state is what fails;
    // the last row only frees the printer. The checks therefore run file, serial, total, state.
    const Caso casos[] = {
        {"sem arquivo", [&] { QFile::remove(pasta.path(ArquivoECF)); }, QStringLiteral("Arquivo Auxiliar não encontrado!!!")},
        {"outra série", [&] { arquivoECF(QStringLiteral("ecfModeloB"), QStringLiteral("OUTRA"), QStringLiteral("7"),
                                         QStringLiteral("0,00")); },
         QStringLiteral("Este E.C.F. não está autorizado para este computador!!!")},
        {"total ilegível", [&] { arquivoECF(QStringLiteral("XX")); },
         QStringLiteral("Venda Total do ECF difere da Venda Total do Programa!!!")},
        {"total diferente", [&] { arquivoECF(QStringLiteral("10,00")); ecf->gt = reais(u"10,01"); },
         QStringLiteral("Venda Total do ECF difere da Venda Total do Programa!!!")},
        {"bloqueada", [&] { arquivoECF(QStringLiteral("10,01")); ecf->estadoAtual = EstadoECF::Bloqueada; },
         QStringLiteral("Redução Z já emitida!!! ECF bloqueado até às 00:00 Hs!!!")},
        {"certa", [&] { ecf->estadoAtual = EstadoECF::Livre; }, QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        paineis.clear();
        c.prepara();
        EXPECT_EQ(dm.VerificaECF(false), c.mensagem.isEmpty());
        EXPECT_EQ(paineis, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
    }
    // A zero grand total in the file is taken from the printer.
    arquivoECF(QStringLiteral("0,00"));
    // With true the state checks are skipped but the total is still handled: the file's 0,00 is
    // replaced by 1234,56 instead of being reported as a difference.
    ecf->gt = reais(u"1234,56");
    EXPECT_TRUE(dm.VerificaECF(true));
    EXPECT_EQ(linha4(), QStringLiteral("1234,56"));
}

// --- Tax totals and the discount spread ---

TEST_F(CamadaECF, TaxTotalsAreKeptBeforeAndAfterACouponAndTheDiscountIsSpread)
{
    // A serial with a quote: the printer's rows are found by it as it is.
    const QString serie = QStringLiteral("BE0123'45");
    ecf->serie = serie;
    // The receipt whose items are entered below; the routine finds them by this number together
    // with the serial.
    ecf->coo = 121;
    const auto itemFiscal = [&](const QString &numeroSerie, int coo, const QString &codigo, const QString &tributacao,
                                const char16_t *aliquota, const char16_t *total, const char *cancelado = "N") {
        // The values are bound, not put into the text, so the quote in the serial needs no
        // escaping.
        db.execute(QStringLiteral("INSERT INTO AUXVENDAS (CAIXA, CODIGOPRODUTO, TRIBUTACAO, ALIQUOTA, VALORTOTAL, "
                                  "CANCELADO, NUMEROSERIE, NUMEROCOO) VALUES (7, ?, ?, ?, ?, ?, ?, ?)"),
                   {codigo, tributacao, fb::toValue(reais(aliquota)), fb::toValue(reais(total)),
                    QString::fromLatin1(cancelado), numeroSerie, std::int64_t(coo)});
    };
    // Gives the receipt one rate of each kind to follow: T at 18, F and I. The cancelled item
    // would be the only one of type N, so no N row may appear, and the discount line counts as a
    // discount, not as an exempt item.
    itemFiscal(serie, 121, QStringLiteral("A"), QStringLiteral("Base de Cálculo Integral"), u"18", u"10,00");
    itemFiscal(serie, 121, QStringLiteral("B"), QStringLiteral("Substituição Tributária"), u"0", u"20,00");
    itemFiscal(serie, 121, QStringLiteral("C"), QStringLiteral("Isenta"), u"0", u"3,33");
    itemFiscal(serie, 121, QStringLiteral("D"), QStringLiteral("Não Tributada"), u"0", u"5,00", "Y");
    itemFiscal(serie, 121, QStringLiteral("XXDESCONTOXX"), QStringLiteral("Isenta"), u"0", u"-1,00");
    // Rows of another printer, whose serial begins as this one's.
    const QString outra = QStringLiteral("BE0123");
    // A search by the beginning of the serial would also hit this row; it must come out as it went
    // in, 1,00 before and nothing after.
    db.execute(QStringLiteral("INSERT INTO AUXTOTALIZADORES (NUMEROSERIE, TIPO, ALIQUOTA, VALORANTERIOR) "
                              "VALUES (?, 'T', 18, 1)"),
               {outra});
    // A row for F already exists with an old 2,00, so the first call has to overwrite it with
    // 50,00 and not add a second F row.
    db.execute(QStringLiteral("INSERT INTO AUXTOTALIZADORES (NUMEROSERIE, TIPO, ALIQUOTA, VALORANTERIOR) "
                              "VALUES (?, 'F', 0, 2)"),
               {serie});

    ecf->taxas[0].total = reais(u"100,00");
    ecf->totalF = reais(u"50,00");
    ecf->totalI = reais(u"7,00");
    // With false the printer's totals go to VALORANTERIOR, as they stand before the receipt; the
    // later call with true fills VALORATUAL in the same rows. The rises between the two equal the
    // items: 10,00, 20,00 and 3,33.
    dm.AtualizaTotalizadores(false);
    ecf->taxas[0].total = reais(u"110,00");
    ecf->totalF = reais(u"70,00");
    ecf->totalI = reais(u"10,33");
    dm.AtualizaTotalizadores(true);

    const std::vector<fb::Row> linhas =
        db.query(QStringLiteral("SELECT NUMEROSERIE, TIPO, ALIQUOTA, VALORANTERIOR, VALORATUAL FROM AUXTOTALIZADORES "
                                "ORDER BY NUMEROSERIE, TIPO"));
    QStringList vistas;
    for (const fb::Row &l : linhas)
        vistas << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(l.string(QStringLiteral("NUMEROSERIE")), l.string(QStringLiteral("TIPO")),
                           l.money(QStringLiteral("ALIQUOTA")).value_or(Money()).format(2),
                           l.money(QStringLiteral("VALORANTERIOR")).value_or(Money()).format(2),
                           l.money(QStringLiteral("VALORATUAL")).value_or(Money()).format(2));
    EXPECT_EQ(vistas, (QStringList{outra + QStringLiteral(" T 18,00 1,00 0,00"),
                                   serie + QStringLiteral(" F 0,00 50,00 70,00"),
                                   serie + QStringLiteral(" I 0,00 7,00 10,33"),
                                   serie + QStringLiteral(" T 18,00 100,00 110,00")}));
    // The discount of -1,00 over 33,33 of items: the coupon's 32,33 to the cent.
    const std::vector<fb::Row> rateio = db.query(
        QStringLiteral("SELECT CODIGOPRODUTO, VALORITEMAPOSRATEIO FROM AUXVENDAS WHERE CODIGOPRODUTO IN ('A', 'B', "
                       "'C') ORDER BY CODIGOPRODUTO"));
    QStringList valores;
    Money soma;
    for (const fb::Row &l : rateio) {
        valores << l.money(QStringLiteral("VALORITEMAPOSRATEIO")).value_or(Money()).format(2);
        soma += l.money(QStringLiteral("VALORITEMAPOSRATEIO")).value_or(Money());
    }
    // Each item keeps 32,33/33,33 of its value: 10,00 gives 9,69997, 20,00 gives 19,39994 and 3,33
    // gives 3,2301. Rounded to the cent they already add up to 32,33, so no cent is left to place.
    EXPECT_EQ(valores, (QStringList{QStringLiteral("9,70"), QStringLiteral("19,40"), QStringLiteral("3,23")}));
    EXPECT_EQ(soma, reais(u"32,33"));
}

// The procedures of the layer on both engines.
class ProcedimentosECF : public ::testing::TestWithParam<test::DbMode>
{
protected:
    void SetUp() override
    {
        // Comes before the database is created, so that nothing tries to reach a server where
        // there is none.
        DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
        db = std::make_unique<test::ShopDatabase>(GetParam());
    }
    // Every item belongs to terminal 3 and printer S1; tests vary the receipt number. The amounts
    // are parsed from text, and a badly written one throws here instead of storing a wrong value.
    void item(int coo, const QString &codigo, const QString &tributacao, const char16_t *aliquota,
              const char16_t *total, const char *cancelado = "N")
    {
        db->execute(QStringLiteral("INSERT INTO AUXVENDAS (CAIXA, CODIGOPRODUTO, TRIBUTACAO, ALIQUOTA, VALORTOTAL, "
                                   "CANCELADO, NUMEROSERIE, NUMEROCOO) VALUES (3, ?, ?, ?, ?, ?, 'S1', ?)"),
                    {codigo, tributacao, fb::toValue(Money::parse(aliquota).value()),
                     fb::toValue(Money::parse(total).value()), QString::fromLatin1(cancelado), std::int64_t(coo)});
    }
    // A pointer, because the engine is known only from the test's parameter, when SetUp runs.
    std::unique_ptr<test::ShopDatabase> db;
};

TEST_P(ProcedimentosECF, ACouponsRatesComeOnceEachAndItsDiscountSpreadsToItsTotal)
{
    // A and B share 18% under different descriptions, one with outer blanks, and must give a
    // single T 18,00. D is exempt, so its 18 is dropped and it counts as I 0,00.
    item(5, QStringLiteral("A"), QStringLiteral("Base de Cálculo Integral"), u"18", u"0,01");
    item(5, QStringLiteral("B"), QStringLiteral(" Base de Cálculo Reduzida "), u"18", u"0,01");
    item(5, QStringLiteral("C"), QStringLiteral("Base de Cálculo Reduzida"), u"7", u"0,01");
    item(5, QStringLiteral("D"), QStringLiteral("Isenta"), u"18", u"0,01");
    item(5, QStringLiteral("E"), QStringLiteral("Não Tributada"), u"0", u"0,01");
    item(5, QStringLiteral("F"), QStringLiteral("Substituição Tributária"), u"0", u"0,01");
    // An unknown description yields no rate, but the item still takes its share of the surcharge.
    item(5, QStringLiteral("G"), QStringLiteral("Outra"), u"12", u"0,01");
    // The cancelled item, the surcharge line and the item of receipt 6 each carry a rate that must
    // be missing from the list: 25, 30 and 12.
    item(5, QStringLiteral("H"), QStringLiteral("Base de Cálculo Integral"), u"25", u"0,01", "Y");
    item(5, QStringLiteral("XXACRESCIMOXX"), QStringLiteral("Base de Cálculo Integral"), u"30", u"0,02");
    item(6, QStringLiteral("I"), QStringLiteral("Base de Cálculo Integral"), u"12", u"0,01");
    QStringList taxas;
    for (const fb::Row &l :
         db->query(QStringLiteral("SELECT TIPO, ALIQUOTA FROM PROC_EXTRAIALIQUOTASCUPOM('S1', 5)")))
        taxas << l.string(QStringLiteral("TIPO")) + QLatin1Char(' ')
                     + l.money(QStringLiteral("ALIQUOTA")).value_or(Money()).format(2);
    // The query asks for no order, so this is the procedure's own: by type, then by rate as a
    // number, with 7 before 18.
    EXPECT_EQ(taxas, (QStringList{QStringLiteral("F 0,00"), QStringLiteral("I 0,00"), QStringLiteral("N 0,00"),
                                  QStringLiteral("T 7,00"), QStringLiteral("T 18,00")}));

    // Seven items of 0,01 and a surcharge of 0,02: 0,09 whole; the cent
    // rounding leaves goes to the first of the largest (A).
    db->execute(QStringLiteral("EXECUTE PROCEDURE PROC_RATEIADESCONTO('S1', 5)"));
    const std::vector<fb::Row> linhas =
        db->query(QStringLiteral("SELECT CODIGOPRODUTO, VALORTOTAL, VALORITEMAPOSRATEIO FROM AUXVENDAS "
                                 "WHERE NUMEROCOO = 5 ORDER BY CODIGOPRODUTO"));
    Money soma;
    QStringList valores;
    for (const fb::Row &l : linhas) {
        const QString codigo = l.string(QStringLiteral("CODIGOPRODUTO"));
        const Money valor = l.money(QStringLiteral("VALORITEMAPOSRATEIO")).value_or(Money());
        valores << codigo + QLatin1Char(' ') + valor.format(2);
        // Leaves out the cancelled item and the surcharge line, as they take no part in the
        // spread.
        if (codigo != QLatin1String("H") && !codigo.startsWith(QLatin1String("XX")))
            soma += valor;
    }
    EXPECT_EQ(soma, Money::parse(u"0,09").value());
    // Each share is 0,01 x 9/7 = 0,0129, rounded to 0,01. Seven of them make 0,07, and the missing
    // 0,02 go to A, whose 0,01 becomes 0,03.
    EXPECT_EQ(valores.first(), QStringLiteral("A 0,03"));
    // The cancelled item and the pseudo-item keep what they had.
    EXPECT_TRUE(valores.contains(QStringLiteral("H 0,00")));
    EXPECT_TRUE(valores.contains(QStringLiteral("XXACRESCIMOXX 0,00")));

    // A cancelled receipt: one row of the parameters, on the server's clock.
    db->execute(QStringLiteral("EXECUTE PROCEDURE PROC_CUPONSCANCELADOS(3, 1, '12345678909', 'MARIA', 'S1', 4, 0, 9)"));
    const std::vector<fb::Row> cancelados = db->query(
        QStringLiteral("SELECT CAIXA, TIPO, DOCCLIENTE, NOMECLIENTE, NUMEROSERIE, NUMEROCOO, ITEM, CONTADOR, "
                       "DATA, HORA, CURRENT_DATE AS HOJE FROM CUPONSCANCELADOS"));
    ASSERT_EQ(cancelados.size(), 1u);
    const fb::Row &c = cancelados.front();
    EXPECT_EQ(c.integer(QStringLiteral("CAIXA")), 3);
    EXPECT_EQ(c.string(QStringLiteral("DOCCLIENTE")), QStringLiteral("12345678909"));
    EXPECT_EQ(c.string(QStringLiteral("NOMECLIENTE")), QStringLiteral("MARIA"));
    EXPECT_EQ(c.integer(QStringLiteral("NUMEROCOO")), 4);
    EXPECT_EQ(c.integer(QStringLiteral("CONTADOR")), 9);
    // Both dates come from the database, so a test machine set to another day makes no difference.
    EXPECT_EQ(c.date(QStringLiteral("DATA")), c.date(QStringLiteral("HOJE")));
    EXPECT_FALSE(c.isNull(QStringLiteral("HORA")));
}

// Runs the suite once on each engine and puts the engine's name in the test's name, so a failure
// tells which one it was.
INSTANTIATE_TEST_SUITE_P(Modos, ProcedimentosECF, ::testing::Values(test::DbMode::Embedded, test::DbMode::Server),
                         [](const auto &info) {
                             return info.param == test::DbMode::Server ? std::string("Server")
                                                                       : std::string("Embedded");
                         });

// --- Commands: R06 rows and the grand total ---

TEST_F(CamadaECF, EachCommandWritesItsR06RowAndKeepsTheGrandTotal)
{
    arquivoECF(QStringLiteral("0,00"));
    // A day earlier than the printer's clock, so that swapping the date of the movement and the
    // date of issue would show.
    ecf->movimento = QDate(2026, 12, 13);
    ecf->relogio = QDateTime(QDate(2026, 12, 14), QTime(1, 2, 3));
    ecf->gnf = 40;
    ecf->crg = 10;
    ecf->cdc = 3;
    struct Caso
    {
        const char *nome;
        std::function<void()> comando;
        QString linha; // DENOMINACAO COO GNF CRG CDC; empty: no row
    };
    // The rows run in order on one printer, so the counters go on from row to row. Each document
    // opened raises COO and GNF, so 120 and 40 become 121 and 41. A management report also raises
    // CRG and a linked receipt CDC; other kinds write 0 there. The unlinked variant of the same
    // command is recorded as CN. Closing a document, and each step of a sale, writes no row.
    const Caso casos[] = {
        {"não fiscal", [&] { AbreNaoFiscalECF(dm, QString()); }, QStringLiteral("CN 121 41 0 0")},
        {"item não fiscal", [&] { RegistraItemNaoFiscalECF(dm, QStringLiteral("01"), reais(u"5"), {}); }, {}},
        {"fecha não fiscal", [&] { FechaNaoFiscalECF(dm, {}); }, {}},
        {"gerencial", [&] { AbreRelatorioGerencialECF(dm, 1); }, QStringLiteral("RG 122 42 11 0")},
        {"fecha gerencial", [&] { FechaRelatorioECF(dm); }, {}},
        {"gerencial completo", [&] { RelatorioGerencialECF(dm, {QStringLiteral("L")}, 1); },
         QStringLiteral("RG 123 43 12 0")},
        {"vinculado", [&] { AbreCupomVinculadoECF(dm, QStringLiteral("000120"), QStringLiteral("02"), true, reais(u"9")); },
         QStringLiteral("CC 124 44 0 4")},
        {"fecha vinculado", [&] { FechaRelatorioECF(dm); }, {}},
        {"não vinculado", [&] { AbreCupomVinculadoECF(dm, QStringLiteral("000120"), QStringLiteral("02"), false, reais(u"9")); },
         QStringLiteral("CN 125 45 0 0")},
        {"fecha não vinculado", [&] { FechaRelatorioECF(dm); }, {}},
        {"não fiscal completo", [&] { NaoFiscalCompletoECF(dm, QStringLiteral("01"), reais(u"3"), QStringLiteral("01"), {}); },
         QStringLiteral("CN 126 46 0 0")},
        {"cupom", [&] { AbreCupomECF(dm); }, {}},
        {"item", [&] { VendeItemECF(dm, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("18 T"),
                                    Quantity::fromRaw(2000), reais(u"10,25"), Money(), QStringLiteral("UN")); }, {}},
        {"subtotal", [&] { SubtotalizaCupomECF(dm, reais(u"-0,50"), {}); }, {}},
        {"pagamento", [&] { RegistraPagamentoECF(dm, QStringLiteral("01"), reais(u"20"), {}, false); }, {}},
        {"fecha cupom", [&] { FechaCupomECF(dm, QStringLiteral("MD5: X")); }, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const std::int64_t antes = contaLinhas(QStringLiteral("SELECT COUNT(*) AS N FROM PAFMOVIMENTACAOECFR6"));
        c.comando();
        // The newest row by INDICE; it belongs to the command just run only if the count has
        // risen, which is checked before it is read.
        const std::vector<fb::Row> linhas = db.query(QStringLiteral(
            "SELECT FIRST 1 DATAMOVIMENTO, NUMEROSERIEECF, COO, GNF, CRG, CDC, DENOMINACAO, DATAEMISSAO, HORAEMISSAO "
            "FROM PAFMOVIMENTACAOECFR6 ORDER BY INDICE DESC"));
        const std::int64_t depois = contaLinhas(QStringLiteral("SELECT COUNT(*) AS N FROM PAFMOVIMENTACAOECFR6"));
        // Nothing may have been written, and the newest row would be an earlier command's, so it
        // is not looked at.
        if (c.linha.isEmpty()) {
            EXPECT_EQ(depois, antes);
            continue;
        }
        ASSERT_EQ(depois, antes + 1);
        const fb::Row &l = linhas.front();
        EXPECT_EQ(QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(l.string(QStringLiteral("DENOMINACAO")))
                      .arg(*l.integer(QStringLiteral("COO")))
                      .arg(*l.integer(QStringLiteral("GNF")))
                      .arg(*l.integer(QStringLiteral("CRG")))
                      .arg(*l.integer(QStringLiteral("CDC"))),
                  c.linha);
        EXPECT_EQ(l.string(QStringLiteral("NUMEROSERIEECF")), SerieFalsa);
        EXPECT_EQ(l.date(QStringLiteral("DATAMOVIMENTO")), QDate(2026, 12, 13));
        EXPECT_EQ(l.date(QStringLiteral("DATAEMISSAO")), QDate(2026, 12, 14));
        EXPECT_TRUE(l[QStringLiteral("HORAEMISSAO")] == fb::Value(QTime(1, 2, 3)));
    }
    // ECF.CRY's line 4 followed the printer's grand total: the item's 20,50.
    EXPECT_EQ(ecf->gt, reais(u"20,50"));
    // Two units at 10,25 make 20,50. The discount of 0,50 at the subtotal does not lower it, and
    // the file must hold the same gross amount or the next VerificaECF would report a difference.
    EXPECT_EQ(linha4(), QStringLiteral("20,50"));
}

TEST_F(CamadaECF, ACouponOpensWithTheBlackboardsConsumerWhenItsDocumentIsNotBlank)
{
    // Opened on the data module's folder, which is where AbreCupomECF finds the consumer.
    QuadroVenda quadro(pasta.path());
    quadro.grava(QuadroVenda::DocCliente, QStringLiteral(" 123.456.789-09 "));
    quadro.grava(QuadroVenda::NomeCliente, QStringLiteral(" MARIA "));
    quadro.grava(QuadroVenda::EnderecoCliente, QStringLiteral("RUA A, 1 "));
    ASSERT_TRUE(AbreCupomECF(dm));
    // The outer blanks are taken off each field. The consumer is identified before the receipt is
    // opened, as the order of the commands below shows.
    EXPECT_EQ(ecf->consumidor, QStringLiteral("123.456.789-09|MARIA|RUA A, 1"));
    EXPECT_EQ(ecf->comandos, (QStringList{QStringLiteral("IdentificaConsumidor 123.456.789-09"),
                                          QStringLiteral("AbreCupom")}));
    // Closes the matter of the first receipt so a second can be opened; its command is then
    // cleared from the list.
    CancelaCupomECF(dm);
    ecf->comandos.clear();
    // MARIA and her address are still on the blackboard, but a document of blanks alone is enough
    // to leave out the identification.
    quadro.grava(QuadroVenda::DocCliente, QStringLiteral("   "));
    ASSERT_TRUE(AbreCupomECF(dm));
    EXPECT_EQ(ecf->comandos, QStringList{QStringLiteral("AbreCupom")});
}

// The grand total's line is written by a process of its own, stopped by
// the system while it writes the new file (its file-size limit is 0).
TEST_F(CamadaECF, AStopWhileTheGrandTotalIsWrittenKeepsTheOldFile)
{
    arquivoECF(QStringLiteral("15,00"));
    const QByteArray antes = test::readBytes(pasta.path(ArquivoECF));
    QProcess escritor;
    // The shell sets the limit and then becomes the writer through exec, so the limit and the exit
    // status are the writer's own. The program's path arrives as $0 and the folder as $1, which
    // keeps blanks in them harmless.
    escritor.start(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"), QStringLiteral("ulimit -f 0; exec \"$0\" \"$1\" 99,99"),
                    test::caminhoBinario(DOLVERO_ESCRITOR_GRANDE_TOTAL), pasta.path()});
    ASSERT_TRUE(escritor.waitForFinished(-1));
    // Stopped by the signal (or, where it is ignored, refused by the write).
    EXPECT_TRUE(escritor.exitStatus() == QProcess::CrashExit || escritor.exitCode() != 0);
    // Compared byte for byte: the old file may be replaced only after the new one has been written
    // whole, so a stop in between leaves 15,00 readable.
    EXPECT_EQ(test::readBytes(pasta.path(ArquivoECF)), antes);
    // The same writer, not stopped, replaces the line.
    QProcess livre;
    livre.start(test::caminhoBinario(DOLVERO_ESCRITOR_GRANDE_TOTAL), {pasta.path(), QStringLiteral("99,99")});
    ASSERT_TRUE(livre.waitForFinished(-1));
    EXPECT_EQ(livre.exitCode(), 0) << livre.readAllStandardError().toStdString();
    // Shows that the writer and its arguments work, so the unchanged file above was due to the
    // limit.
    EXPECT_EQ(linha4(), QStringLiteral("99,99"));
}

// --- The printer's events ---

TEST_F(CamadaECF, RetryAnsweredNoWritesCancelaCupomAndEndsTheProgramQuietly)
{
    abreTela();
    // Opens the gate to the fiscal module, which is 0 on the screen as delivered.
    pdv->DefineModulo(2);
    ecf->setRetentar(true);

    // Yes: the command is tried again and goes through.
    retentar = true;
    // The printer fails to answer once, so the command repeated after ENTER succeeds and a single
    // question is asked.
    ecf->semResposta = 1;
    EXPECT_TRUE(AbreNaoFiscalECF(dm, QString()));
    EXPECT_EQ(abertos, QStringList{QStringLiteral("dolvero::pos::TFrmTentarNovamente")});
    EXPECT_FALSE(DolveroConfig(pasta.path()).readBool(QStringLiteral("CancelaCupom"), false));

    // No: CancelaCupom is written, retrying is off and "FECHAR" raised.
    retentar = false;
    ecf->semResposta = 1;
    // The exception is kept so the state it leaves can be checked before the screen's handler sees
    // it, the order in which the running program meets them.
    std::exception_ptr falha;
    try {
        FechaNaoFiscalECF(dm, {});
    } catch (...) {
        falha = std::current_exception();
    }
    ASSERT_TRUE(falha);
    EXPECT_TRUE(DolveroConfig(pasta.path()).readBool(QStringLiteral("CancelaCupom"), false));
    // Retrying is switched off by the refusal, so commands sent while the program is ending do not
    // ask again.
    EXPECT_FALSE(ecf->retentar());
    try {
        std::rethrow_exception(falha);
    } catch (const std::exception &erro) {
        EXPECT_STREQ(erro.what(), "FECHAR");
        // The handler knows this text as the wish to end: it closes the screen and shows neither a
        // message nor a panel, unlike for other errors.
        pdv->TrataErros(nullptr, erro);
    }
    EXPECT_FALSE(pdv->isVisible());
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_TRUE(paineis.isEmpty());
}

TEST_F(CamadaECF, LowPaperAndWaitMessagesShowOnlyWhenAllowed)
{
    struct Caso
    {
        bool aviso;
        bool configurado;
        bool mostra;
    };
    // Both the module's flag and the setting must be on; switching off either one is enough to
    // keep the form away.
    for (const Caso &c : {Caso{true, true, true}, Caso{false, true, false}, Caso{true, false, false}}) {
        abertos.clear();
        dm.AvisoPoucoPapel = c.aviso;
        DolveroConfig(pasta.path()).setMostrarMensagemPoucoPapel(c.configurado);
        ecf->OnMsgPoucoPapel();
        EXPECT_EQ(abertos.size(), c.mostra ? 1 : 0);
    }
    // A wait message, blank or not, never fails.
    ecf->OnMsgAguarde(QStringLiteral("Impressora está trabalhando"));
    ecf->OnMsgAguarde(QStringLiteral("  "));
    dm.FimImpressao();
}

// --- The sale screen: grand total on errors, the gate as delivered ---

TEST_F(CamadaECF, TheErrorHandlerKeepsTheGrandTotalOnlyWithAnActivePrinter)
{
    arquivoECF(QStringLiteral("5,00"));
    abreTela();
    ecf->gt = reais(u"7,25");
    pdv->TrataErros(nullptr, std::runtime_error("algo"));
    EXPECT_EQ(linha4(), QStringLiteral("7,25"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("algo")});

    // The printer of this build: the file stays as it was.
    dm.DefineECF(std::make_unique<ImpressoraFiscalInativa>());
    // The module has given up the fake printer, so the pointer is cleared and not used again.
    ecf = nullptr;
    const QByteArray antes = test::readBytes(pasta.path(ArquivoECF));
    pdv->TrataErros(nullptr, std::runtime_error("outro"));
    EXPECT_EQ(test::readBytes(pasta.path(ArquivoECF)), antes);
    // The second error is still shown; the inactive printer affects the file alone.
    EXPECT_EQ(textos().size(), 2);
}

// As delivered: the non-fiscal module and the inactive printer.
class ComoEntregue : public test::TelaDeVenda
{
};

TEST_F(ComoEntregue, TheSaleScreenKeepsTheNonFiscalModuleAndTheInactivePrinter)
{
    abreTela();
    EXPECT_EQ(pdv->Modulo(), 0);
    EXPECT_FALSE(dm.ECF->ativa());
    EXPECT_EQ(dm.ECF->estado(), EstadoECF::NaoInicializada);
    // The code a missing file gives with any printer: the file is looked at before the printer is
    // needed.
    EXPECT_EQ(dm.ConectarECF(), 3); // no ECF.CRY beside the program
    // With the inactive printer a command fails loudly, so a caller cannot take it for done.
    EXPECT_THROW(CancelaCupomECF(dm), std::runtime_error);
}

} // namespace
