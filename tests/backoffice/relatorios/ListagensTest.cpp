// The six listings driven by keys on the shop database: customers by the
// state of their instalments, invoices by number or period, birthdays by
// day, the price list by class and stock, and its dot-matrix bytes.

#include "backoffice/relatorios/TListaProdutos.h"
#include "backoffice/relatorios/TQRFornecedores.h"
#include "backoffice/relatorios/TQRRelatClientes.h"
#include "backoffice/relatorios/TRelAniver.h"
#include "backoffice/relatorios/TRelEntProdutos.h"
#include "backoffice/relatorios/TRelTransf.h"
#include "tests/backoffice/relatorios/ListagensTeste.h"
#include "tests/common/relatorio/PreviaMatricial.h"
#include "tests/support/CaminhosTeste.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRegularExpression>

using namespace dolvero;
using namespace dolvero::test;
using namespace dolvero::retaguarda;

namespace {

// Runs six listing windows against rows that each test inserts for itself, through helpers for
// customers, instalments and invoices. A test usually opens a fresh window per case, clicks its
// options, prints to text and checks which names appear, which do not and in what order. Messages
// gather in a list shared by the whole test, so cases that expect a refusal clear it first. Dates
// are chosen around 10/02/2027, the current date in these tests. One test compares the printer's
// raw bytes with a stored file instead of text.
class ListagensTest : public ListagensTeste
{
protected:
    // Without a birth date the default QDate is invalid and the column is stored as NULL, so tests
    // that don't care about birthdays can leave it out.
    void cliente(int codigo, const char *nome, const QDate &nascimento = {})
    {
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, NASCIMENTO, ENDERECORESIDENCIAL, "
                                  "BAIRRORESIDENCIAL, CIDADERESIDENCIAL, ESTADORESIDENCIAL) "
                                  "VALUES (?, ?, ?, 'RUA A, 10', 'CENTRO', 'SAO PAULO', 'SP')"),
                   {std::int64_t(codigo), QString::fromUtf8(nome),
                    nascimento.isValid() ? fb::Value(nascimento) : fb::Value()});
    }

    // The original value is fixed at 50; what varies is the amount still owed. An instalment with
    // "0.00" remaining counts as paid, whatever its due date.
    void parcela(int cliente, const QDate &vencimento, const char *restante)
    {
        db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, VENCIMENTO, VALOR, VALORRESTANTE) "
                                  "VALUES (?, ?, 50, CAST(? AS NUMERIC(15,2)))"),
                   {std::int64_t(cliente), vencimento, QString::fromLatin1(restante)});
    }

    // An invoice of one item.
    void nota(int numero, const char *natureza, const char *nome, const QDate &data, const char *produto)
    {
        db.execute(QStringLiteral("INSERT INTO NOTASENTRADASESAIDAS (DATA, DATAEMISSAO, NOME, CPFCNPJ, NATUREZA, "
                                  "NUMERONOTAFISCAL, MODELONOTAFISCAL, SERIENOTAFISCAL, TOTALPRODUTOSNOTA, "
                                  "TOTALGERALNOTA) VALUES (?, ?, ?, '12.345.678/0001-95', ?, ?, '55', '1', 30, 32.5)"),
                   {data, data, QString::fromUtf8(nome), QString::fromLatin1(natureza), std::int64_t(numero)});
        // Takes the highest SEQUENCIAL as the invoice the item belongs to, which is the one
        // inserted just above. The two statements must therefore stay together and in this order.
        db.execute(QStringLiteral("INSERT INTO ITENSENTRADASESAIDAS (SEQNOTAFISCAL, ITEM, CODIGOPRODUTO, PRODUTO, "
                                  "QUANTIDADE, FRACIONAMENTO, PRECOCUSTO, SUBTOTAL, DESCONTO, TOTAL) "
                                  "SELECT MAX(SEQUENCIAL), 1, 'P1', ?, 3, 1, 10, 30, 0, 30 FROM NOTASENTRADASESAIDAS"),
                   {QString::fromUtf8(produto)});
    }
};

// "Clientes em Atraso": the oldest open instalment fell due before today;
// "Clientes em Dia": none did; "Todos os Clientes" also lists those
// without open instalments.
TEST_F(ListagensTest, CustomersAreListedByTheStateOfTheirOpenInstalments)
{
    // Ana has one instalment overdue and another still to come; the oldest decides, so she is late
    // and must not show among those up to date.
    cliente(10, "ANA COM ATRASO");
    parcela(10, QDate(2027, 2, 1), "50.00");
    parcela(10, QDate(2027, 3, 10), "50.00");
    cliente(11, "BRUNO EM DIA");
    // Due on the current day itself, the boundary case: it is not yet late, so Bruno is up to
    // date.
    parcela(11, QDate(2027, 2, 10), "20.00");
    cliente(12, "CARLA SEM DEBITO");
    // Due a month ago but with nothing left to pay. Carla is neither late nor up to date, and
    // appears just in the full list.
    parcela(12, QDate(2027, 1, 10), "0.00");
    struct Caso
    {
        const char *opcao;
        QStringList listados;
        QStringList ausentes;
    };
    const Caso casos[] = {
        {"RBTodos", {"ANA COM ATRASO", "BRUNO EM DIA", "CARLA SEM DEBITO"}, {}},
        {"RBEmDia", {"BRUNO EM DIA"}, {"ANA COM ATRASO", "CARLA SEM DEBITO"}},
        {"RBEmAtraso", {"ANA COM ATRASO"}, {"BRUNO EM DIA", "CARLA SEM DEBITO"}},
    };
    for (const Caso &c : casos) {
        auto &janela = abre<TQRRelatClientes>("TQRRelatClientes");
        // The option is found by its object name, so the strings in the table must match the names
        // given to the radio buttons.
        janela.findChild<QRadioButton *>(QString::fromLatin1(c.opcao))->click();
        const QString texto = matricial(janela);
        for (const QString &nome : c.listados)
            EXPECT_TRUE(texto.contains(nome)) << c.opcao << " " << nome.toStdString() << "\n" << texto.toStdString();
        for (const QString &nome : c.ausentes)
            EXPECT_FALSE(texto.contains(nome)) << c.opcao << " " << nome.toStdString();
        // The total also guards against repeated customers: Ana has two open instalments, and a
        // listing with one row per instalment would count her twice.
        EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL DE CLIENTES: %1").arg(c.listados.size()))) << c.opcao;
    }
    // Nothing clears the messages between cases, so this one check after the loop covers all three
    // options.
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
}

// By number every invoice of that number is listed, entry or exit, of any
// party; by period the boxes choose entries, exits or both, and neither
// box, or a number that is none, prints nothing.
TEST_F(ListagensTest, InvoicesByNumberOrPeriodAndWhatIsRefused)
{
    // Entry and exit share number 123 but have different parties, which shows that the search by
    // number filters on neither. Number 124 lies in the same period, and 125 falls in March,
    // outside it.
    nota(123, "E", "FORNECEDOR ALFA", QDate(2027, 2, 1), "ENTRADA DA 123");
    nota(123, "S", "CLIENTE BETA", QDate(2027, 2, 3), "SAIDA DA 123");
    nota(124, "E", "FORNECEDOR ALFA", QDate(2027, 2, 5), "ENTRADA DA 124");
    nota(125, "E", "FORNECEDOR GAMA", QDate(2027, 3, 5), "FORA DO PERIODO");
    struct Caso
    {
        const char *nome;
        bool porNumero;
        const char *numero;
        bool entrada, saida;
        QStringList listados;
        QString mensagem;
    };
    const Caso casos[] = {
        {"number 123", true, "123", false, false, {"ENTRADA DA 123", "SAIDA DA 123"}, {}},
        {"entries", false, "", true, false, {"ENTRADA DA 123", "ENTRADA DA 124"}, {}},
        {"exits", false, "", false, true, {"SAIDA DA 123"}, {}},
        {"both", false, "", true, true, {"ENTRADA DA 123", "SAIDA DA 123", "ENTRADA DA 124"}, {}},
        {"neither box", false, "", false, false, {}, TRelEntProdutos::MensagemSemNatureza},
        {"not a number", true, "12A", false, false, {}, TRelEntProdutos::MensagemNumeroInvalido},
    };
    // Every item is looked for in every case, so an invoice that should have been left out fails
    // the test too. The March item is expected in none of them.
    const QStringList todas{"ENTRADA DA 123", "SAIDA DA 123", "ENTRADA DA 124", "FORA DO PERIODO"};
    for (const Caso &c : casos) {
        // Two cases end in a message and the comparison below is with the exact list, so one left
        // over from an earlier case would break the next.
        mensagens.asked.clear();
        auto &janela = abre<TRelEntProdutos>("TRelEntProdutos");
        if (c.porNumero) {
            janela.RBNumero->click();
            janela.Edit1->setFocus();
            // Typed key by key and not set as text, so that "12A" goes through the field's own
            // input handling before the report judges it.
            QTest::keyClicks(janela.Edit1, QString::fromLatin1(c.numero));
        } else {
            digita(janela.MaskEdit1, "01022027");
            digita(janela.MaskEdit2, "28022027");
            // Both boxes start unticked in a new window, so a click ticks them; the case that
            // clicks neither gets the message about the missing choice.
            if (c.entrada)
                janela.CBEntrada->click();
            if (c.saida)
                janela.CBSaida->click();
        }
        const QString texto = matricial(janela);
        for (const QString &produto : todas)
            EXPECT_EQ(texto.contains(produto), c.listados.contains(produto)) << c.nome << " " << produto.toStdString();
        EXPECT_EQ(mensagens.texts(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem}) << c.nome;
        if (!c.mensagem.isEmpty()) {
            EXPECT_TRUE(texto.isEmpty()) << c.nome;
        }
    }
}

// The invoice's identification heads its items and its totals close them.
TEST_F(ListagensTest, EachInvoiceShowsItsIdentificationItemsAndTotals)
{
    nota(123, "E", "FORNECEDOR ALFA", QDate(2027, 2, 1), "ENTRADA DA 123");
    auto &janela = abre<TRelEntProdutos>("TRelEntProdutos");
    janela.RBNumero->click();
    janela.Edit1->setFocus();
    QTest::keyClicks(janela.Edit1, QStringLiteral("123"));
    const QString texto = laser(janela);
    // The item's figures follow from the helper's fixed values: 3 units at 10,00 make 30,00, with
    // 0,00 discount. The invoice total of 32,50 is stored apart from the products' 30,00, so
    // mixing up the two columns would show.
    for (const char *parte : {"Nota Fiscal Número 123", "Nota: 123", "Nome: FORNECEDOR ALFA",
                              "Data: 01/02/2027", "P1 +ENTRADA DA 123 +3,000 +1 +10,00 +30,00 +0,00 +30,00",
                              "Total dos produtos: +30,00", "Total da nota: +32,50"})
        EXPECT_TRUE(texto.contains(QRegularExpression(QString::fromUtf8(parte)))) << parte << "\n" << texto.toStdString();
}

// February in a year that is not a leap year: the customers' and the
// employees' birthdays of the month by day, the one born on 29 February
// among them.
TEST_F(ListagensTest, BirthdaysOfCustomersAndEmployeesComeTogetherByDay)
{
    // Dora is inserted first and has the lowest code but the latest day, so neither insertion
    // order nor code order can pass for order by day.
    cliente(20, "DORA BISSEXTA", QDate(1996, 2, 29));
    cliente(21, "EDU DE FEVEREIRO", QDate(1980, 2, 5));
    // Born on 1 March, right after the end of February, to catch a month that runs one day too
    // far.
    cliente(22, "FABIO DE MARCO", QDate(1985, 3, 1));
    db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, NASCIMENTO) VALUES (90, 'GUSTAVO FUNCIONARIO', ?)"),
               {QDate(1990, 2, 15)});
    auto &janela = abre<TRelAniver>("TRelAniver");
    EXPECT_EQ(janela.ComboMes->currentText(), QStringLiteral("02 - Fevereiro"));
    const QString texto = matricial(janela);
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    const qsizetype edu = texto.indexOf(QStringLiteral("EDU DE FEVEREIRO"));
    const qsizetype gustavo = texto.indexOf(QStringLiteral("GUSTAVO FUNCIONARIO"));
    const qsizetype dora = texto.indexOf(QStringLiteral("DORA BISSEXTA"));
    // The employee's day 15 falls between the customers' 5 and 29, so the two tables must be
    // merged by day; listing one after the other would fail. The first comparison also rejects a
    // missing name, as indexOf then gives -1.
    EXPECT_TRUE(edu >= 0 && edu < gustavo && gustavo < dora) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("FABIO DE MARCO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("MÊS: 02 - FEVEREIRO")));
}

// The price list of a class whose name holds an apostrophe, and without
// the products whose stock is 0 or below when asked.
TEST_F(ListagensTest, PriceListByClassAndWithoutProductsOutOfStock)
{
    // The doubled apostrophe is SQL's escape inside a literal; the stored name is AGUA D'OESTE. A
    // filter that pasted the name unescaped into its SQL would break on it.
    db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (1, 'AGUA D''OESTE')"));
    db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (2, 'PERFUMARIA')"));
    produto(QStringLiteral("A1"), QStringLiteral("AGUA COM ESTOQUE"), "5", "1.00", "2.00", 1);
    produto(QStringLiteral("A2"), QStringLiteral("AGUA ZERADA"), "0", "1.00", "2.00", 1);
    // Negative stock has its own product because a filter on "different from 0" would remove the
    // zero and still let this one through.
    produto(QStringLiteral("A3"), QStringLiteral("AGUA NEGATIVA"), "-1", "1.00", "2.00", 1);
    produto(QStringLiteral("P1"), QStringLiteral("PERFUME"), "3", "1.00", "2.00", 2);
    struct Caso
    {
        const char *nome;
        QString classe; // empty: every product
        bool semZerados;
        QStringList listados;
    };
    const Caso casos[] = {
        {"all", {}, false, {"AGUA COM ESTOQUE", "AGUA ZERADA", "AGUA NEGATIVA", "PERFUME"}},
        {"in stock", {}, true, {"AGUA COM ESTOQUE", "PERFUME"}},
        {"the class with an apostrophe", QStringLiteral("AGUA D'OESTE"), false,
         {"AGUA COM ESTOQUE", "AGUA ZERADA", "AGUA NEGATIVA"}},
        {"the class, in stock", QStringLiteral("AGUA D'OESTE"), true, {"AGUA COM ESTOQUE"}},
    };
    const QStringList todos{"AGUA COM ESTOQUE", "AGUA ZERADA", "AGUA NEGATIVA", "PERFUME"};
    for (const Caso &c : casos) {
        auto &janela = abre<TListaProdutos>("TListaProdutos");
        // A new window starts on the general list, with the class combo disabled until RBClasse is
        // clicked; hence the click before the choice below.
        EXPECT_FALSE(janela.ComboClasse->isEnabled());
        if (!c.classe.isEmpty()) {
            janela.RBClasse->click();
            escolhe(janela.ComboClasse, c.classe);
        }
        if (c.semZerados)
            janela.CBSemEstoqueZerado->click();
        const QString texto = matricial(janela);
        EXPECT_TRUE(mensagens.asked.empty()) << c.nome << mensagens.texts().join(u'|').toStdString();
        for (const QString &nome : todos)
            EXPECT_EQ(texto.contains(nome + u' '), c.listados.contains(nome)) << c.nome << " " << nome.toStdString();
        // The heading must say which list was printed: the general title, or the name of the class
        // with its apostrophe intact.
        EXPECT_TRUE(texto.contains(c.classe.isEmpty() ? QStringLiteral("LISTAGEM GERAL") : c.classe)) << c.nome;
    }
}

// The price list on a dot-matrix port that is a file, byte for byte.
TEST_F(ListagensTest, ThePriceListOnTheDotMatrixPortIsTheFixturesBytes)
{
    db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (15001, 'LABORATORIO UM')"));
    // One product has a laboratory and the other has none, so the stored bytes cover both a filled
    // and an empty laboratory.
    produto(QStringLiteral("7891000000011"), QStringLiteral("DIPIRONA 500MG CPR"), "12", "1.10", "3.49", 0, 0, 15001);
    produto(QStringLiteral("7891000000028"), QStringLiteral("PARACETAMOL 750MG CPR"), "4", "2.00", "5.90");
    auto &janela = abre<TListaProdutos>("TListaProdutos");
    janela.RBMatricial->click();
    // The answers must be in place before the click, since printing goes through the preview, and
    // they have to stay in scope until it is done.
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), imprimeDaPreviaMatricial);
    janela.BtnImprimir->click();
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    // Nothing is normalised before comparing: a change in spacing, accents or printer codes fails
    // here, and a deliberate change of layout needs the stored file renewed.
    EXPECT_EQ(readBytes(porta()), readBytes(caminhoFonte(DOLVERO_LISTAGENS_DADOS "/lista_produtos.prn")));
}

// The suppliers in their order, each with its address, and the transfers
// of the period; a date that is no
// date stops the transfers with its message, on its field.
TEST_F(ListagensTest, SuppliersInTheirOrderAndTransfersOfThePeriod)
{
    // An address without its neighbourhood still shows.
    db.execute(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, NOME, RAZAOSOCIAL, ENDERECO, CIDADE) "
                              "VALUES (1, 'ZETA', 'ALFA LTDA', 'RUA DO PORTO, 9', 'SANTOS')"));
    // The two suppliers sort in opposite ways: BETA before ZETA by name, but ALFA LTDA before
    // OMEGA SA by company name. ALFA LTDA thus comes first exactly when razao is true.
    db.execute(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, NOME, RAZAOSOCIAL) VALUES (2, 'BETA', 'OMEGA SA')"));
    for (bool razao : {false, true}) {
        auto &janela = abre<TQRFornecedores>("TQRFornecedores");
        (razao ? janela.RBRazaoSocial : janela.RBNomeFantasia)->click();
        const QString texto = matricial(janela);
        EXPECT_EQ(texto.indexOf(QStringLiteral("ALFA LTDA")) < texto.indexOf(QStringLiteral("OMEGA SA")), razao);
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("RUA DO PORTO, 9 +SANTOS")))) << texto.toStdString();
    }

    db.execute(QStringLiteral("INSERT INTO TRANSFERENCIAESTOQUE (DATA, HORA, ORIGEM, DESTINO, PRODUTO, QUANTIDADE) "
                              "VALUES (?, '10:00', 'ESTOQUE', 'PRODUCAO', 'XAROPE BASE', 2)"),
               {QDate(2027, 2, 9)});
    db.execute(QStringLiteral("INSERT INTO TRANSFERENCIAESTOQUE (DATA, HORA, ORIGEM, DESTINO, PRODUTO, QUANTIDADE) "
                              "VALUES (?, '10:00', 'ESTOQUE', 'PRODUCAO', 'FORA DO PERIODO', 1)"),
               {QDate(2027, 1, 9)});
    auto &janela = abre<TRelTransf>("TRelTransf");
    // Just the start date is typed; the end keeps its default of 10/02/2027, which the period line
    // below confirms. The transfer of 9 January is then left out.
    digita(janela.MaskEdit1, "01022027");
    const QString texto = matricial(janela);
    EXPECT_TRUE(texto.contains(QStringLiteral("XAROPE BASE")));
    EXPECT_FALSE(texto.contains(QStringLiteral("FORA DO PERIODO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("PERÍODO DE 01/02/2027 A 10/02/2027"))) << texto.toStdString();

    // The same window has just printed properly, so the empty result and the single message come
    // from 31 February alone.
    digita(janela.MaskEdit2, "31022027");
    EXPECT_TRUE(matricial(janela).isEmpty());
    EXPECT_EQ(mensagens.texts(), QStringList{FormularioRelatorio::DataInvalida});
    EXPECT_EQ(janela.focusWidget(), janela.MaskEdit2);
}

} // namespace
