// The Sintegra file of a month written without its window (GeracaoSintegra)
// on the shop database: the whole file of a month byte for byte, the type 50
// rows of an invoice, the charges of type 54, the no-movement records, the
// products of type 75, the NF-e never sent, what it leaves in the database
// and in the folder, and the runs that stop.

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/sintegra/GeracaoSintegra.h"
#include "backoffice/sintegra/UFuncoesSintegra.h"
#include "common/processo/Clock.h"
#include "tests/backoffice/sintegra/BibliotecaSintegra.h"
#include "tests/backoffice/sintegra/LojaSintegra.h"
#include "tests/support/CaminhosTeste.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

using namespace dolvero;
using namespace dolvero::retaguarda;
using namespace dolvero::test::sintegra;
using dolvero::test::DbMode;

namespace {

// Both dates lie in the month that gera() runs by default.
const QDate Fevereiro15(2024, 2, 15);
const QDate Fevereiro20(2024, 2, 20);
const QString Arquivo = QStringLiteral("SINTEGRA_022024.TXT");

// A shop database, its data module and the Sintegra library in the
// program's folder, with today fixed at 15/03/2024.
class SintegraEmBanco : public ::testing::TestWithParam<DbMode>
{
protected:
    void SetUp() override
    {
        // Comes first so that nothing is opened for a mode whose server is not there; this is also
        // why the database, the shop and the data module are optionals.
        DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
        db.emplace(GetParam());
        loja.emplace(*db);
        loja->prepara();
        dm.emplace(pasta.path());
        db->connect(*dm);
        test::instalaSintegra(pasta.path());
        ASSERT_TRUE(CarregaDllSintegra(pasta.path()));
    }

    // Runs even when SetUp stopped early: resetting an empty optional does nothing, and the loop
    // ends at once when no library is loaded.
    void TearDown() override
    {
        dm.reset();
        while (SintegraCarregada())
            LiberaDllSintegra();
    }

    // Runs the month; the statuses shown are kept.
    GeracaoSintegra::Resultado gera(PedidoSintegra pedido = {})
    {
        // A request without a month means February 2024, so tests interested only in the rows can
        // call gera() with no argument.
        if (pedido.mes.isEmpty())
            pedido.mes = QStringLiteral("02/2024");
        GeracaoSintegra geracao(*dm);
        // Statuses are appended from run to run, so a test that looks at them after several runs
        // has to clear the list first.
        geracao.status = [this](const QString &texto) { statuses << texto; };
        geracao.progresso = [this](int feitas, int total) { ultimoProgresso = {feitas, total}; };
        const GeracaoSintegra::Resultado resultado = geracao.gera(pedido);
        // Copied out because the generator is gone when this function returns.
        mensagem = geracao.mensagem();
        return resultado;
    }

    QString arquivo() const { return pasta.path(Arquivo); }
    // Reads the file again at every call, so a test that uses the lines repeatedly keeps its own
    // copy.
    QList<QByteArray> linhas() const { return linhasDoArquivo(arquivo()); }

    // Members are destroyed in reverse order, so the database declared first outlives the shop and
    // the data module that use it.
    std::optional<test::ShopDatabase> db;
    std::optional<LojaSintegra> loja;
    test::ScratchDir pasta;
    std::optional<TDatacliente> dm;
    Clock::Fixed hoje{QDate(2024, 3, 15)};
    QStringList statuses;
    std::pair<int, int> ultimoProgresso;
    QString mensagem;
};

// The file of the fixture, byte for byte, with the inventory at the end of
// the year before the date shown (today, 15/03/2024); the steps in order.
TEST_P(SintegraEmBanco, TheMonthOfTheFixtureIsWrittenByteForByte)
{
    loja->mesDoArquivoModelo();
    PedidoSintegra pedido;
    pedido.inventario = PedidoSintegra::Inventario::FimDoAnoAnterior;
    pedido.dataInventario = Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
    ASSERT_EQ(gera(pedido), GeracaoSintegra::Resultado::Gerado) << mensagem.toStdString();

    const QByteArray esperado = test::readBytes(test::caminhoFonte(ArquivoModelo));
    // Guards against a model file that could not be read, which would leave the loop below with
    // next to nothing to compare.
    ASSERT_FALSE(esperado.isEmpty());
    const QByteArray escrito = test::readBytes(arquivo());
    const QList<QByteArray> linhasEsperadas = esperado.split('\n');
    const QList<QByteArray> linhasEscritas = escrito.split('\n');
    // Compares line by line first, so that a failure names the line. It stops at the shorter of
    // the two files; the size and the whole content below catch missing or extra lines.
    for (qsizetype i = 0; i < std::min(linhasEsperadas.size(), linhasEscritas.size()); ++i)
        EXPECT_EQ(linhasEscritas[i].toStdString(), linhasEsperadas[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(escrito.size(), esperado.size());
    EXPECT_TRUE(escrito == esperado);
    EXPECT_EQ(QDir(pasta.path()).entryList({QStringLiteral("SINTEGRA*")}, QDir::Files), QStringList{Arquivo});

    QStringList passos;
    // The four kinds of type 60 in one entry share a single status, while 60R has its own.
    for (const char *tipo : {"10", "11", "50", "53", "54", "60M, 60A, 60D, 60I", "60R", "61", "61R", "74", "75", "90"})
        passos << QStringLiteral("Gerando o Registro Tipo ") + QLatin1String(tipo);
    EXPECT_EQ(statuses, passos);
    // Only the last report is kept, and it must end with the steps done equal to the total.
    EXPECT_EQ(ultimoProgresso, std::make_pair(1, 1));
}

// Each invoice's type 50 rows: one per (CFOP, rate) group, taxed first, then
// exempt, then tax substitution; the last one takes what the others did not
// count, so that they add up to the invoice's total.
TEST_P(SintegraEmBanco, AnInvoicesType50RowsAreItsGroupsAndAddUpToItsTotal)
{
    // One expected row, as the digits in the file. Amounts have 13 digits with the last two as
    // cents, so 0000000010000 is 100,00; the rate has four, so 1800 is 18 %.
    struct Linha50
    {
        const char *cfop;
        const char *total;
        const char *base;
        const char *icms;
        const char *isenta;
        const char *outras;
        const char *aliquota;
    };
    // In the first case 100,00 and 50,00 plus the charge of 10,00 make 160,00: the taxed row keeps
    // 100,00 and the last one takes the other 60,00. In the reduced case 33,3333 % of 50,00 is
    // 16,66665, which leaves a base of 33,33; 12 % of that is 4,00, and the remaining 16,67 goes
    // to the exempt column.
    const struct Caso
    {
        const char *porque;
        std::vector<ItemNota> itens;
        const char *outros;
        std::vector<Linha50> linhas;
    } casos[] = {
        {"a taxed and a tax-substitution group: the latter's other value takes the charges",
         {{P1, "1", "100", "Base de Cálculo Integral", "18", "0"}, {P2, "1", "50", "Substituição Tributária", "18", "60"}},
         "10",
         {{"1102", "0000000010000", "0000000010000", "0000000001800", "0000000000000", "0000000000000", "1800"},
          {"1403", "0000000006000", "0000000000000", "0000000000000", "0000000000000", "0000000006000", "0000"}}},
        {"two tax-substitution groups, by rate",
         {{P2, "1", "30", "Substituição Tributária", "0", "30"}, {P3, "1", "20", "Substituição Tributária", "12", "20"}},
         "5",
         {{"1403", "0000000003000", "0000000000000", "0000000000000", "0000000000000", "0000000003000", "0000"},
          {"1403", "0000000002500", "0000000000000", "0000000000000", "0000000000000", "0000000002500", "0000"}}},
        {"a taxed group without BC (its value) and two exempt groups, by rate",
         {{P1, "1", "80", "Base de Cálculo Reduzida", "12", "0"},
          {P3, "1", "40", "Isenta", "0", "0"},
          {P5, "1", "15", "Não Tributada", "7", "0"}},
         "0",
         {{"1102", "0000000008000", "0000000008000", "0000000000960", "0000000000000", "0000000000000", "1200"},
          {"1102", "0000000004000", "0000000000000", "0000000000000", "0000000004000", "0000000000000", "0000"},
          {"1102", "0000000001500", "0000000000000", "0000000000000", "0000000001500", "0000000000000", "0000"}}},
        {"a base reduced by 33,3333 %: 50,00 less the reduction, rounded once",
         {{P1, "1", "50", "Base de Cálculo Reduzida", "12", "0", "000", "33,3333"}},
         "0",
         {{"1102", "0000000005000", "0000000003333", "0000000000400", "0000000000000", "0000000001667", "1200"}}},
    };
    // The invoices get the numbers 501 to 504, and the counter starts again at 500 for the
    // reading. All are written by a single run, so the rows are expected in the order of
    // registration.
    std::int64_t numero = 500;
    for (const Caso &c : casos) {
        Nota nota;
        nota.data = Fevereiro15;
        nota.numero = ++numero;
        nota.itens = c.itens;
        nota.outros = c.outros;
        loja->registra(nota);
    }
    ASSERT_EQ(gera(), GeracaoSintegra::Resultado::Gerado) << mensagem.toStdString();
    const QList<QByteArray> linhas50 = doTipo(linhas(), "50");
    qsizetype i = 0;
    numero = 500;
    for (const Caso &c : casos) {
        ++numero;
        std::int64_t soma = 0;
        for (const Linha50 &esperada : c.linhas) {
            // Stops the test before a missing row would be read past the end of the list.
            ASSERT_LT(i, linhas50.size()) << c.porque;
            const QByteArray &l = linhas50[i++];
            // Positions count from 0: the invoice number at 45, the CFOP at 51, then five amounts
            // of 13 digits from 56 and the rate at 121. The character at 55 is not checked.
            EXPECT_EQ(l.mid(45, 6).toLongLong(), numero) << c.porque;
            EXPECT_EQ(l.mid(51, 4), esperada.cfop) << c.porque;
            EXPECT_EQ(l.mid(56, 13), esperada.total) << c.porque;
            EXPECT_EQ(l.mid(69, 13), esperada.base) << c.porque;
            EXPECT_EQ(l.mid(82, 13), esperada.icms) << c.porque;
            EXPECT_EQ(l.mid(95, 13), esperada.isenta) << c.porque;
            EXPECT_EQ(l.mid(108, 13), esperada.outras) << c.porque;
            EXPECT_EQ(l.mid(121, 4), esperada.aliquota) << c.porque;
            soma += l.mid(56, 13).toLongLong();
        }
        // The total comes from the database and not from the table of cases, so the rows are held
        // to what the shop stored. Both sides are compared in cents.
        const auto total = db->query(QStringLiteral("SELECT TOTALGERALNOTA FROM NOTASENTRADASESAIDAS "
                                                    "WHERE NUMERONOTAFISCAL = ?"),
                                     {numero})
                               .front()
                               .money(QStringLiteral("TOTALGERALNOTA"));
        EXPECT_EQ(soma, total->toScaled(2, Rounding::HalfEven)) << c.porque;
    }
    // Every row has to be accounted for: one left over means a group was split or repeated.
    EXPECT_EQ(i, linhas50.size());
}

// The charges of an invoice follow its items in type 54 as items without a
// product: 991 the freight, 992 the insurance, 999 other charges and ICMS
// ST, also when only a reimbursement or a complement asks for it.
TEST_P(SintegraEmBanco, AnInvoicesChargesAreItemsWithoutProductAfterItsItems)
{
    // With other charges of 2 and ICMS ST of 7, the 999 row carries 9,00, written 000000000900. A
    // reimbursement of 3 alone also brings the row about but is not added to it, so its amount is
    // zero.
    const struct Caso
    {
        const char *porque;
        const char *frete, *seguro, *outros, *valorSt, *ressarcimento, *complemento;
        std::vector<std::pair<const char *, const char *>> despesas; // item, value (12 digits)
    } casos[] = {
        {"freight only", "10", "0", "0", "0", "0", "0", {{"991", "000000001000"}}},
        {"insurance and other charges", "0", "2,5", "4", "0", "0", "0", {{"992", "000000000250"}, {"999", "000000000400"}}},
        {"a reimbursement only: 999 of other charges + ICMS ST", "0", "0", "0", "0", "3", "0", {{"999", "000000000000"}}},
        {"other charges and ICMS ST", "0", "0", "2", "7", "0", "0", {{"999", "000000000900"}}},
        {"a complement only", "0", "0", "0", "0", "0", "4", {{"999", "000000000000"}}},
        {"no charge", "0", "0", "0", "0", "0", "0", {}},
    };
    std::int64_t numero = 700;
    for (const Caso &c : casos) {
        Nota nota;
        nota.data = Fevereiro15;
        nota.numero = ++numero;
        // Two items, so the charges start at the third row of the invoice, and the CFOP they
        // repeat is that of the second item.
        nota.itens = {{P1, "1", "10", "Isenta"}, {P3, "1", "5", "Isenta"}};
        nota.frete = c.frete;
        nota.seguro = c.seguro;
        nota.outros = c.outros;
        nota.valorSt = c.valorSt;
        nota.ressarcimento = c.ressarcimento;
        nota.complemento = c.complemento;
        loja->registra(nota);
    }
    ASSERT_EQ(gera(), GeracaoSintegra::Resultado::Gerado) << mensagem.toStdString();
    const QList<QByteArray> linhas54 = doTipo(linhas(), "54");
    numero = 700;
    for (const Caso &c : casos) {
        // The field has six digits with zeros on the left, so 701 is looked for as 000701.
        const QByteArray numeroNota = QByteArray::number(++numero).rightJustified(6, '0');
        QList<QByteArray> daNota;
        for (const QByteArray &l : linhas54) {
            if (l.mid(21, 6) == numeroNota)
                daNota << l;
        }
        // The exact count makes the indexes below valid. It is also the whole test of the case
        // without charges, which must give the two items and nothing more.
        ASSERT_EQ(daNota.size(), qsizetype(2 + c.despesas.size())) << c.porque;
        EXPECT_EQ(daNota[0].mid(34, 3), "001") << c.porque;
        EXPECT_EQ(daNota[1].mid(34, 3), "002") << c.porque;
        for (std::size_t d = 0; d < c.despesas.size(); ++d) {
            const QByteArray &l = daNota[qsizetype(2 + d)];
            // The item number at 34 tells a charge from an item, and its amount is in the field at
            // 74. The 14 characters at 37, where an item has its product code, stay blank.
            EXPECT_EQ(l.mid(34, 3), c.despesas[d].first) << c.porque;
            EXPECT_EQ(l.mid(74, 12), c.despesas[d].second) << c.porque;
            EXPECT_EQ(l.mid(27, 4), "1102") << c.porque << ": the CFOP of the last item";
            EXPECT_EQ(l.mid(37, 14), QByteArray(14, ' ')) << c.porque;
        }
    }
}

// The no-movement records by the company's state, when the month had no
// entries or no exits.
TEST_P(SintegraEmBanco, AMonthWithoutEntriesOrExitsSaysSoForTheStatesThatAskIt)
{
    const struct Caso
    {
        const char *porque;
        const char *estado;
        const char *inscricao;
        bool saida;
        QList<QByteArray> registros88;
    } casos[] = {
        {"MG, entries only", "MG", "0623079040081", false, {"88SMS" "11222333000181" "SEM MOVIMENTOS DE SA\xCD" "DA"}},
        {"MS, entries only, with the registration", "MS", "28.345.678-0", false,
         {"88SMS" "11222333000181" "283456780     " "SEM MOVIMENTOS DE SA\xCD" "DA"}},
        {"SP, entries only", "SP", "110.042.490.114", false, {}},
        {"MG, entries and exits", "MG", "0623079040081", true, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.porque);
        // The cases share one database, so the invoices of the case before have to go first; an
        // exit left behind would suppress the record.
        db->execute(QStringLiteral("DELETE FROM NOTASENTRADASESAIDAS"));
        db->execute(QStringLiteral("UPDATE PADRAO SET ESTADO = ?, INSCRICAOESTADUAL = ?"),
                    {QString::fromLatin1(c.estado), QString::fromLatin1(c.inscricao)});
        Nota entrada;
        entrada.data = Fevereiro15;
        entrada.itens = {{P1, "1", "10", "Isenta"}};
        loja->registra(entrada);
        if (c.saida) {
            // Same date and items as the entry, with only the type and number changed, so that the
            // exit alone explains the missing record.
            Nota saida = entrada;
            saida.tipo = VendaConsumidor;
            saida.numero = 2;
            loja->registra(saida);
        }
        statuses.clear();
        ASSERT_EQ(gera(), GeracaoSintegra::Resultado::Gerado) << mensagem.toStdString();
        QList<QByteArray> registros88;
        for (const QByteArray &l : linhas()) {
            // Cuts the blanks that fill the line at its end. trimmed() would strip the start as
            // well, but these lines begin with 88, so its length is the right place to cut.
            if (l.startsWith("88"))
                registros88 << l.left(int(l.trimmed().size()));
        }
        EXPECT_EQ(registros88, c.registros88);
        const QList<QByteArray> totais = doTipo(linhas(), "90");
        ASSERT_EQ(totais.size(), 1);
        // The totals line counts each type: 88 followed by the eight digits 00000001 stands there
        // only when the record was written.
        EXPECT_EQ(totais[0].contains("8800000001"), !c.registros88.isEmpty());
    }
}

// A product bought on an invoice and sold at the checkout is one type 75
// line, with the invoice's description, unit and rates.
TEST_P(SintegraEmBanco, AProductBoughtAndSoldIsOneType75LineFromTheInvoice)
{
    Nota entrada;
    entrada.data = Fevereiro15;
    entrada.itens = {{P3, "1", "10", "Base de Cálculo Integral", "12", "10"}};
    loja->registra(entrada);
    // Makes the invoice's item differ from the product as registered, so that the line shows which
    // of the two it was taken from.
    db->execute(QStringLiteral("UPDATE ITENSENTRADASESAIDAS SET PRODUTO = 'PROTETOR SOLAR FPS 30 120ML', "
                               "UNIDADE = 'FR', IPI = 1"));
    // The sale is exempt at rate 0, while the line expected below has 1200, the invoice's 12 %. A
    // line built from the sale would therefore be noticed.
    loja->itemVendido(Fevereiro20, 9, 1, P3, "30", "Isenta", "0");
    ASSERT_EQ(gera(), GeracaoSintegra::Resultado::Gerado) << mensagem.toStdString();
    const QList<QByteArray> produtos = doTipo(linhas(), "75");
    ASSERT_EQ(produtos.size(), 1);
    // The record starts with the first and last day of the month, then the code in 14 characters,
    // which leaves a blank after the 13 digits. The description is filled to 53 characters and the
    // unit to 6.
    EXPECT_EQ(produtos[0], QByteArray("75" "20240201" "20240229" "7891000300305 " "33049990")
                               + QByteArray("PROTETOR SOLAR FPS 30 120ML").leftJustified(53, ' ')
                               + "FR    " "01000" "1200" "00000" "0000000000000");
}

// An NF-e generated and never sent (no number) is reported nowhere; one
// sent is.
TEST_P(SintegraEmBanco, AnNfeNeverSentIsInNoRecord)
{
    Nota naoEnviada;
    naoEnviada.tipo = VendaConsumidor;
    naoEnviada.data = Fevereiro15;
    naoEnviada.modelo = "55";
    naoEnviada.numero = 0;
    naoEnviada.nfe = "Y";
    naoEnviada.statusNfe = "G";
    // ICMS ST gives the invoice a type 53 row and a 999 charge in type 54, so one that should be
    // left out could show in more than one type.
    naoEnviada.valorSt = "3";
    naoEnviada.itens = {{P6, "1", "40", "Substituição Tributária", "0", "40", "060"}};
    loja->registra(naoEnviada);
    // Copies everything from the unsent one except number, status and product. With a product of
    // its own, a single P6 in the file gives the unsent invoice away.
    Nota enviada = naoEnviada;
    enviada.numero = 88;
    enviada.statusNfe = "E";
    enviada.itens = {{P5, "1", "20", "Substituição Tributária", "0", "20", "060"}};
    loja->registra(enviada);

    ASSERT_EQ(gera(), GeracaoSintegra::Resultado::Gerado) << mensagem.toStdString();
    const QList<QByteArray> escritas = linhas();
    for (const QByteArray &l : escritas) {
        EXPECT_FALSE(l.contains(P6)) << l.constData();
        if (tipoDaLinha(l) == "50" || tipoDaLinha(l) == "53" || tipoDaLinha(l) == "54") {
            // The number is at 21 in type 54 and at 45 in types 50 and 53.
            EXPECT_EQ(l.mid(l.startsWith("54") ? 21 : 45, 6), "000088") << l.constData();
        }
    }
    EXPECT_EQ(doTipo(escritas, "50").size(), 1);
    EXPECT_EQ(doTipo(escritas, "53").size(), 1);
    // The item and the 999 charge for the ICMS ST. The charge has no product, so type 75 still has
    // a single line.
    EXPECT_EQ(doTipo(escritas, "54").size(), 2);
    EXPECT_EQ(doTipo(escritas, "75").size(), 1);
}

// The fiscal-printer rows are read as they are: a Z-reduction without
// totalizers is left out of 60M, the gross sale is the sum of the
// totalizers but 'AT' and 'OPNF', an item taxed at rate 0 is "F"; and
// nothing of what the file is made of changes.
TEST_P(SintegraEmBanco, TheFiscalPrinterRowsAreReadAsTheyAreAndNothingIsWritten)
{
    loja->mesDoArquivoModelo();
    // A Z-reduction without totalizers, with an item sold.
    loja->reducaoZ(Fevereiro20, 46, "99");
    loja->itemVendido(Fevereiro20, 300, 1, P5, "2", "Isenta", "0");
    // Taken after the rows above are added, so that the comparison at the end sees only what the
    // run itself changes.
    const QStringList antes = loja->tabelasPaf();

    ASSERT_EQ(gera(), GeracaoSintegra::Resultado::Gerado) << mensagem.toStdString();
    const QList<QByteArray> escritas = linhas();
    const QList<QByteArray> reducoes = doTipo(escritas, "60M");
    // The reduction of the 20th has no totalizers, so only that of the 15th remains. Its gross
    // sale is 43,00, written in 16 digits.
    ASSERT_EQ(reducoes.size(), 1);
    EXPECT_EQ(reducoes[0].mid(3, 8), "20240215");
    EXPECT_EQ(reducoes[0].mid(57, 16), "0000000000004300") << "25 + 3 + 15";
    for (const QByteArray &l : doTipo(escritas, "60I"))
        EXPECT_EQ(l.mid(3, 8), "20240215") << "no items of a Z-reduction left out";
    const QList<QByteArray> itens = doTipo(escritas, "60I");
    // The item sold on the 20th would be a fifth row; it goes with its reduction.
    ASSERT_EQ(itens.size(), 4);
    EXPECT_EQ(itens[3].mid(42, 14), "7891000500507 ");
    EXPECT_EQ(itens[3].mid(94, 4), "F   ") << "taxed at rate 0";
    EXPECT_EQ(loja->tabelasPaf(), antes);
}

// An invoice registered while the file is being written is in none of its
// records: the file shows the database as it was when the run began.
TEST_P(SintegraEmBanco, AnInvoiceRegisteredDuringTheRunIsInNoRecord)
{
    Nota primeira;
    primeira.data = Fevereiro15;
    primeira.numero = 10;
    primeira.itens = {{P1, "1", "10", "Isenta"}};
    loja->registra(primeira);

    // Builds the generator itself instead of calling gera(), which would put its own status
    // handler in place of this one.
    GeracaoSintegra geracao(*dm);
    geracao.status = [&](const QString &texto) {
        // By the time type 53 is announced type 50 is already written, while types 54 and 75 are
        // still to come. Reading the tables afresh at each step would bring invoice 11 into type
        // 54 only.
        if (texto == QStringLiteral("Gerando o Registro Tipo 53")) {
            Nota outra = primeira;
            outra.numero = 11;
            loja->registra(outra);
        }
    };
    PedidoSintegra pedido;
    pedido.mes = QStringLiteral("02/2024");
    ASSERT_EQ(geracao.gera(pedido), GeracaoSintegra::Resultado::Gerado) << geracao.mensagem().toStdString();
    // Proves that the second invoice was stored during the run; without it the counts below would
    // pass for the wrong reason.
    ASSERT_EQ(db->query(QStringLiteral("SELECT SEQUENCIAL FROM NOTASENTRADASESAIDAS")).size(), 2u);
    const QList<QByteArray> escritas = linhas();
    EXPECT_EQ(doTipo(escritas, "50").size(), 1);
    ASSERT_EQ(doTipo(escritas, "54").size(), 1);
    EXPECT_EQ(doTipo(escritas, "54")[0].mid(21, 6), "000010");
}

// A record the library refuses stops the run with its text from the fifth
// character, naming the invoice; the file of an earlier run stays as it
// was and no other file is left. A month or an inventory date that is not
// a date is refused before anything.
TEST_P(SintegraEmBanco, ARunThatStopsLeavesTheEarlierFileAndNoOther)
{
    const QByteArray anterior = "ARQUIVO ANTERIOR\r\n";
    // Written under the very name the run would use, so a run that opened its target too early
    // would destroy it.
    test::writeBytes(arquivo(), anterior);
    const auto pastaIntacta = [&] {
        EXPECT_EQ(test::readBytes(arquivo()), anterior);
        // Hidden files are listed too, so that what a stopped run left under the prefix is not
        // overlooked.
        EXPECT_EQ(QDir(pasta.path()).entryList({QStringLiteral("SINTEGRA*")}, QDir::Files | QDir::Hidden),
                  QStringList{Arquivo});
    };

    // Each invoice is built by a lambda called on the spot, so that the table can hold complete
    // values. The second message has the whole number 1234567, not just the six digits that a
    // record has room for.
    const struct Caso
    {
        const char *porque;
        Nota nota;
        QString mensagem;
    } casos[] = {
        {"an invoice of a type without CFOP",
         [] {
             Nota n;
             n.tipo = SemCfop;
             n.data = Fevereiro15;
             n.numero = 777;
             n.itens = {{P1, "1", "10", "Isenta"}};
             return n;
         }(),
         u8("Registro 50: o campo CFOP está em branco!!!\nNota fiscal 777 de DISTRIBUIDORA ALFA LTDA")},
        {"a party with an alphanumeric CNPJ",
         [] {
             Nota n;
             n.data = Fevereiro15;
             n.numero = 1234567;
             n.documento = "12.ABC.345/01DE-35";
             n.nome = "FORNECEDOR NOVO SA";
             n.itens = {{P1, "1", "10", "Isenta"}};
             return n;
         }(),
         u8("O leiaute do SINTEGRA não aceita o CNPJ alfanumérico 12.ABC.345/01DE-35 (registro 50)!!!\n"
            "Nota fiscal 1234567 de FORNECEDOR NOVO SA")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.porque);
        // The invoice refused in the case before would otherwise still be there and could stop
        // this run in its place.
        db->execute(QStringLiteral("DELETE FROM NOTASENTRADASESAIDAS"));
        loja->registra(c.nota);
        EXPECT_EQ(gera(), GeracaoSintegra::Resultado::Parado);
        EXPECT_EQ(mensagem, c.mensagem);
        pastaIntacta();
    }

    // The second row has a valid inventory date and still ends as an invalid month. The last one
    // shows that the date must be complete even when the inventory is that of the end of the year
    // before.
    const struct Datas
    {
        const char *mes;
        PedidoSintegra::Inventario inventario;
        const char *data;
        GeracaoSintegra::Resultado resultado;
    } datas[] = {
        {"13/2024", PedidoSintegra::Inventario::NaoGerar, "", GeracaoSintegra::Resultado::MesInvalido},
        {"  /2024", PedidoSintegra::Inventario::OutraData, "31/12/2023", GeracaoSintegra::Resultado::MesInvalido},
        {"02/2024", PedidoSintegra::Inventario::OutraData, "31/02/2024",
         GeracaoSintegra::Resultado::DataInventarioInvalida},
        {"02/2024", PedidoSintegra::Inventario::FimDoAnoAnterior, "15/03/    ",
         GeracaoSintegra::Resultado::DataInventarioInvalida},
    };
    for (const Datas &d : datas) {
        SCOPED_TRACE(d.mes);
        // The stopped runs above left their statuses in the list. Empty after this run, it shows
        // that the refusal came before the first step.
        statuses.clear();
        PedidoSintegra pedido;
        pedido.mes = QString::fromLatin1(d.mes);
        pedido.inventario = d.inventario;
        pedido.dataInventario = QString::fromLatin1(d.data);
        EXPECT_EQ(gera(pedido), d.resultado);
        // The text is the same for a bad month and a bad inventory date; only the result tells
        // them apart.
        EXPECT_EQ(mensagem, u8("Data Inválida!!!"));
        EXPECT_TRUE(statuses.isEmpty());
        pastaIntacta();
    }
}

// Runs each test of the fixture once for each database mode, with the mode's name in the test's
// name.
INSTANTIATE_TEST_SUITE_P(Modos, SintegraEmBanco, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return test::modeName(info.param); });

// The texts the library is given for the columns' values, the invoice
// numbers and registrations as sent and the tax codes of the fiscal
// printer's rows.
TEST(TextosSintegra, ValuesNumbersRegistrationsAndTaxCodesAsTheLibraryTakesThem)
{
    EXPECT_EQ(textoSintegra(fb::Value()), QString());
    EXPECT_EQ(textoSintegra(QDate(2024, 2, 9)), u8("09/02/2024"));
    // The time of day is dropped.
    EXPECT_EQ(textoSintegra(QDateTime(QDate(2024, 2, 9), QTime(13, 5))), u8("09/02/2024"));
    // A numeric is its digits and a scale: 123456 with 2 is 1234,56, with a decimal comma and no
    // thousands separator. The scale is kept, so 180000 with 4 is 18,0000 and not 18.
    EXPECT_EQ(textoSintegra(fb::Numeric{123456, 2}), u8("1234,56"));
    EXPECT_EQ(textoSintegra(fb::Numeric{180000, 4}), u8("18,0000"));
    EXPECT_EQ(textoSintegra(fb::Numeric{-5, 3}), u8("-0,005"));
    EXPECT_EQ(textoSintegra(std::int64_t(1234567)), u8("1234567"));
    EXPECT_EQ(textoSintegra(u8("SÃO JOSÉ")), u8("SÃO JOSÉ"));

    // Only the last six digits are kept, so 1234567 loses its first; a shorter number is not
    // filled with zeros.
    EXPECT_EQ(ConverteNumeroNota(u8("1234567")), u8("234567"));
    EXPECT_EQ(ConverteNumeroNota(u8("123456")), u8("123456"));
    EXPECT_EQ(ConverteNumeroNota(u8("12")), u8("12"));

    // A blank registration is sent as ISENTO and punctuation is removed. For MG the twelve digits
    // 623079040081 get a zero in front to make thirteen, while the twelve of SP stay as they are.
    const struct
    {
        const char *inscricao, *uf, *enviada;
    } inscricoes[] = {
        {"", "MG", "ISENTO"},
        {"   ", "SP", "ISENTO"},
        {"isento", "SP", "ISENTO"},
        {"110.042.490.114", "SP", "110042490114"},
        {"623079040081", "MG", "0623079040081"},
        {"062.307.904/0081", "mg", "0623079040081"},
    };
    for (const auto &i : inscricoes)
        EXPECT_EQ(InscricaoEnviada(u8(i.inscricao), u8(i.uf)), u8(i.enviada)) << i.inscricao;

    // Only type T uses the rate, in four digits with two decimals: 75 with scale 1 is 7,5 and
    // gives 0750. 12345 with scale 3 is 12,345 and gives 1235, so a half is rounded up here and
    // not to the even digit. The other types give a fixed code whatever the rate, null included.
    const struct
    {
        const char *tipo;
        fb::Value aliquota;
        const char *codigo;
    } codigos[] = {
        {"T", fb::Numeric{180000, 4}, "1800"}, {"T", fb::Numeric{75, 1}, "0750"}, {"T", fb::Numeric{12345, 3}, "1235"},
        {"F", fb::Value(), "F"},               {"I", fb::Numeric{0, 0}, "I"},      {"N", fb::Value(), "N"},
        {"C", fb::Value(), "CANC"},            {"D", fb::Value(), "DESC"},         {"", fb::Value(), ""},
    };
    for (const auto &c : codigos)
        EXPECT_EQ(SituacaoTributaria(u8(c.tipo), c.aliquota), u8(c.codigo)) << c.tipo;
    // The month comes before the year in the name, as in the constant Arquivo that the other tests
    // look for.
    EXPECT_EQ(GeracaoSintegra::nomeArquivo(QDate(2024, 2, 1)), u8("SINTEGRA_022024.TXT"));
}

} // namespace
