/*
 * Checks how database values turn into the text of forms and back, and how grids and bound
 * controls stay in step with a dataset. The first two tests call the formatting and parsing
 * functions directly, without a database. The rest share a fixture that fills a shop database with
 * three instalments, opens a dataset over them and puts a table model on top. From there, changes
 * travel both ways: moving or reopening the dataset updates the view, while keys typed in a grid
 * or control start an edit, post it or have it refused. Results are then read back from the
 * controls, from the dataset's state and from the table itself.
 */
#include "common/consulta/Consulta.h"
#include "common/consulta/FormatoCampo.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/consulta/VinculoCampo.h"
#include "common/fb/FbError.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/HandlerGuard.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/ShopDatabase.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace dolvero;

namespace {

// Runs a table of value, format and expected text through formataCampo. A Numeric is a raw integer
// with its number of decimals, so {12345, 4} is 1.2345 and comes out as "1,23" under "0.00". The
// decimals of the format decide the rounding, and an empty format keeps the value's own decimals,
// as 15 with one decimal gives "1,5".
TEST(FormatoCampo, FormatsAsTheFormsNameThem)
{
    struct Caso
    {
        fb::Value valor;
        const char *formato;
        const char *texto;
    };
    // The section after a semicolon is used for negative amounts. Without one the minus sign goes
    // before the currency, as in "-R$ 3,00". Text under a numeric format passes through unchanged
    // and a null value gives empty text whatever the prefix.
    const Caso casos[] = {
        {fb::Numeric{12345, 4}, "0.00", "1,23"},
        {fb::Numeric{12350, 4}, "0.00", "1,24"}, // half away from zero
        {fb::Numeric{-12350, 4}, "0.00", "-1,24"},
        {fb::Numeric{2500, 3}, "0.000", "2,500"},
        {fb::Numeric{123450, 2}, "R$ 0.00", "R$ 1234,50"},
        {fb::Numeric{-300, 2}, "R$ 0.00", "-R$ 3,00"},
        {fb::Numeric{-300, 2}, "R$ 0.00;(R$ 0.00)", "(R$ 3,00)"},
        {fb::Numeric{300, 2}, "R$ 0.00;(R$ 0.00)", "R$ 3,00"},
        {fb::Numeric{-4, 4}, "0.00", "0,00"}, // no minus sign on a zero
        {std::int64_t(7), "0.000", "7,000"},
        {fb::Numeric{15, 1}, "", "1,5"},
        {QDate(2026, 3, 9), "DD/MM/YYYY", "09/03/2026"},
        {QDateTime(QDate(2026, 3, 9), QTime(14, 5)), "DD/MM/YYYY", "09/03/2026"},
        {QStringLiteral("UN"), "0.00", "UN"},
        {fb::Value{}, "R$ 0.00", ""},
        {QStringLiteral("52998224725"), "CNPJ/CPF", "529.982.247-25"},
        {QStringLiteral("11222333000181"), "CNPJ/CPF", "11.222.333/0001-81"},
        {QStringLiteral("12ABC34501DE35"), "CNPJ/CPF", "12.ABC.345/01DE-35"},
        {QStringLiteral("1122233300018"), "CNPJ/CPF", "1122233300018"}, // neither: as it is
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(formataCampo(caso.valor, QLatin1String(caso.formato)), QLatin1String(caso.texto)) << caso.texto;
}

// Three outcomes have to be told apart here: a value, a null value for text that holds nothing,
// and std::nullopt for text the column cannot take. Callers that treat the last two alike would
// store null in place of refusing a mistyped entry.
TEST(FormatoCampo, TypedTextBecomesAValueOfTheColumnsKind)
{
    using Kind = fb::ColumnInfo::Kind;
    // Sets the kind and decimals alone; the other members of the column description keep their
    // defaults.
    const auto coluna = [](Kind kind, int decimais = 0) {
        fb::ColumnInfo info;
        info.kind = kind;
        info.decimals = decimais;
        return info;
    };
    // The dot groups thousands and the comma starts the decimals, so "1.234,5" is 1234.5, held as
    // raw 123450 for a column of two decimals.
    EXPECT_EQ(valorDigitado(QStringLiteral("1.234,5"), coluna(Kind::Numeric, 2)), fb::Value(fb::Numeric{123450, 2}));
    EXPECT_EQ(valorDigitado(QStringLiteral("R$ 3,25"), coluna(Kind::Numeric, 4)), fb::Value(fb::Numeric{32500, 4}));
    EXPECT_EQ(valorDigitado(QStringLiteral("1,234"), coluna(Kind::Numeric, 2)), std::nullopt); // too many decimals
    // A dot followed by a single digit is no thousands group, and it is not taken as a decimal
    // point either, so the text is refused instead of becoming 1,5 or 15.
    EXPECT_EQ(valorDigitado(QStringLiteral("1.5"), coluna(Kind::Numeric, 2)), std::nullopt);
    // Blanks around a number are dropped, unlike those of a text column further down, where they
    // belong to the value.
    EXPECT_EQ(valorDigitado(QStringLiteral(" 42 "), coluna(Kind::Integer)), fb::Value(std::int64_t(42)));
    EXPECT_EQ(valorDigitado(QStringLiteral("4a"), coluna(Kind::Integer)), std::nullopt);
    EXPECT_EQ(valorDigitado(QStringLiteral("31/12/2026"), coluna(Kind::Date)), fb::Value(QDate(2026, 12, 31)));
    // The pattern fits but February has no 31st, so the calendar is checked as well as the shape.
    EXPECT_EQ(valorDigitado(QStringLiteral("31/02/2026"), coluna(Kind::Date)), std::nullopt);
    EXPECT_EQ(valorDigitado(QStringLiteral("08:30"), coluna(Kind::Time)), fb::Value(QTime(8, 30)));
    EXPECT_EQ(valorDigitado(QStringLiteral("18:05:09"), coluna(Kind::Time)), fb::Value(QTime(18, 5, 9)));
    EXPECT_EQ(valorDigitado(QStringLiteral("25:00"), coluna(Kind::Time)), std::nullopt);
    // Empty text succeeds with a null value: the optional is filled, and what it holds is an empty
    // fb::Value.
    EXPECT_EQ(valorDigitado(QString(), coluna(Kind::Numeric, 2)), fb::Value{});
    EXPECT_EQ(valorDigitado(QStringLiteral(" texto "), coluna(Kind::Text)), fb::Value(QStringLiteral(" texto ")));
    // A document keeps its characters only.
    EXPECT_EQ(valorDigitado(QStringLiteral(" 529.982.247-25"), coluna(Kind::Text), FormatoCNPJCPF),
              fb::Value(QStringLiteral("52998224725")));
    EXPECT_EQ(valorDigitado(QStringLiteral("12.ABC.345/01DE-35"), coluna(Kind::Text), FormatoCNPJCPF),
              fb::Value(QStringLiteral("12ABC34501DE35")));
    // With the punctuation taken out nothing is left, so the result is null and not an empty
    // string.
    EXPECT_EQ(valorDigitado(QStringLiteral("./-"), coluna(Kind::Text), FormatoCNPJCPF), fb::Value{});
}

// Instalments of a customer in a grid, as the receipts at the checkout show
// them, and a section edited through bound controls.
class ModeloTest : public ::testing::Test
{
protected:
    // Leaves the dataset open on the first of three instalments of customer 7. The tests below
    // rely on these codes, descriptions and amounts.
    void SetUp() override
    {
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (7, 'CLIENTE')"));
        // The amounts are raw integers with two decimals: i = 1 gives 1050, or 10,50, followed by
        // 20,50 and 30,50. PAGAMENTOSELETIVO is not filled in, so it starts as null in the three
        // rows.
        for (int i = 1; i <= 3; ++i)
            db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (SEQUENCIAL, CODIGOCLIENTE, VALORRESTANTE, DESCRICAO)"
                                      " VALUES (?, 7, ?, ?)"),
                       {std::int64_t(i), fb::Numeric{1000 * i + 50, 2}, QStringLiteral("PARCELA %1").arg(i)});
        parcelas.defineTabela(QStringLiteral("PARCELADECOMPRA"), {QStringLiteral("SEQUENCIAL")});
        // Fills :CODIGO in the WHERE clause, so it has to be set before the dataset is opened.
        parcelas.parametro(QStringLiteral("CODIGO"), std::int64_t(7));
        parcelas.abre();
    }

    // The order of these members matters. Each of the later ones is built from those above it: the
    // connection from the database's parameters, the transaction from the connection, the dataset
    // from both and the model from the dataset. Destruction runs in reverse, so the model goes
    // before the dataset it refers to.
    test::ShopDatabase db;
    fb::Attachment conexao = fb::Attachment::connect(db.userParams());
    Transacao rw{conexao, QStringLiteral("RW"), fb::TransactionOptions::readWrite(), true};
    Consulta parcelas{conexao,
                      rw,
                      QStringLiteral("TBParcelas"),
                      QStringLiteral("SELECT SEQUENCIAL, DESCRICAO, VALORRESTANTE, PAGAMENTOSELETIVO FROM PARCELADECOMPRA"),
                      {QStringLiteral("WHERE CODIGOCLIENTE = :CODIGO")},
                      QStringLiteral("ORDER BY SEQUENCIAL")};
    // Model columns count from this list and not from the SELECT: 0 is DESCRICAO, 1 is
    // VALORRESTANTE and 2 is PAGAMENTOSELETIVO. SEQUENCIAL is read by the dataset but not shown.
    // The model is built before SetUp opens the dataset, so it has to learn of the rows when they
    // arrive. The final true makes the last column editable.
    ModeloConsulta modelo{parcelas,
                          {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                           {QStringLiteral("VALORRESTANTE"), QStringLiteral("Valor Devido"), QStringLiteral("R$ 0.00")},
                           {QStringLiteral("PAGAMENTOSELETIVO"), QStringLiteral("Valor a Pagar"),
                            QStringLiteral("0.00"), 0, true}}};
};

// Uses one model throughout while the dataset is reopened and closed beneath it, so the row count
// has to follow without the model being rebuilt.
TEST_F(ModeloTest, ShowsTheColumnsWithTheirTitlesAndFormatsAndFollowsTheRows)
{
    ASSERT_EQ(modelo.rowCount(), 3);
    ASSERT_EQ(modelo.columnCount(), 3);
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Valor Devido"));
    EXPECT_EQ(modelo.data(modelo.index(1, 1)).toString(), QStringLiteral("R$ 20,50"));
    // The column is null here, so the cell is empty and does not show "0,00".
    EXPECT_EQ(modelo.data(modelo.index(1, 2)).toString(), QString());
    EXPECT_FALSE(modelo.flags(modelo.index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(modelo.flags(modelo.index(1, 2)) & Qt::ItemIsEditable);

    // Customer 8 has no instalments. Opening again with a new parameter, without closing first,
    // replaces the three rows by none.
    parcelas.parametro(QStringLiteral("CODIGO"), std::int64_t(8));
    parcelas.abre();
    EXPECT_EQ(modelo.rowCount(), 0);
    parcelas.parametro(QStringLiteral("CODIGO"), std::int64_t(7));
    parcelas.abre();
    EXPECT_EQ(modelo.rowCount(), 3);
    parcelas.fecha();
    EXPECT_EQ(modelo.rowCount(), 0);
}

// Goes through both directions in turn: the dataset moves the grid, then a key in the grid moves
// the dataset. It ends with a move that is refused and must leave both on the row where they were.
TEST_F(ModeloTest, TheGridAndTheCurrentRowMoveTogether)
{
    QTableView grade;
    modelo.acompanha(grade);
    EXPECT_EQ(grade.currentIndex().row(), 0);
    parcelas.move(2);
    EXPECT_EQ(grade.currentIndex().row(), 2);
    grade.setFocus();
    QTest::keyClick(&grade, Qt::Key_Up);
    EXPECT_EQ(parcelas.posicao(), 1);
    parcelas.atualiza(); // rows read again keep the grid on the dataset's row
    EXPECT_EQ(grade.currentIndex().row(), 1);

    // A change that cannot be posted keeps the dataset, and then the grid, on its row.
    std::vector<QString> erros;
    // setErrorHandler hands back the handler it replaces. That one has to be put back before the
    // test ends, because the lambda refers to the local list of messages.
    const ErrorHandler anterior =
        setErrorHandler([&](QObject *, const std::exception &erro) { erros.push_back(exceptionText(erro)); });
    parcelas.BeforePost = [](Consulta &) { throw fb::FbError(QStringLiteral("Valor a pagar inválido!!!")); };
    parcelas.edita();
    parcelas.setCampo(QStringLiteral("PAGAMENTOSELETIVO"), fb::Numeric{100, 2});
    // Leaving row 1 makes the dataset post its pending edit. BeforePost throws, so the move to row
    // 2 does not happen and the message goes to the error handler.
    QTest::keyClick(&grade, Qt::Key_Down);
    // Lets queued events run before the checks, so that the grid is examined in its settled state.
    QCoreApplication::processEvents();
    setErrorHandler(anterior);
    EXPECT_EQ(erros, std::vector<QString>{QStringLiteral("Valor a pagar inválido!!!")});
    EXPECT_EQ(parcelas.posicao(), 1);
    EXPECT_EQ(parcelas.estado(), Consulta::Estado::Edicao);
    EXPECT_EQ(grade.currentIndex().row(), 1);
}

// Covers three results of setData: a value posted, a value BeforePost turns down and text that
// cannot be parsed. The accepted value is in the table without a separate call to grava.
TEST_F(ModeloTest, AnEditableColumnPostsAtOnceAndARefusedPostIsUndone)
{
    std::vector<QString> erros;
    const ErrorHandler anterior =
        setErrorHandler([&](QObject *, const std::exception &erro) { erros.push_back(exceptionText(erro)); });
    // Refuses by cancelling and not by throwing, so setData returns false and no message is
    // reported. That is why the list of errors below holds one entry although two values were
    // refused.
    parcelas.BeforePost = [](Consulta &c) {
        if (fb::toMoney(c.campo(QStringLiteral("PAGAMENTOSELETIVO"))) > fb::toMoney(c.campo(QStringLiteral("VALORRESTANTE"))))
            c.cancela();
    };
    // The amount equals the 20,50 due and the test is for greater than, so it is accepted. Editing
    // row 1 also brings the dataset there from row 0.
    EXPECT_TRUE(modelo.setData(modelo.index(1, 2), QStringLiteral("20,50")));
    EXPECT_EQ(parcelas.posicao(), 1);
    EXPECT_FALSE(modelo.setData(modelo.index(2, 2), QStringLiteral("30,51"))); // above the amount due
    // Fails while being read as an amount, so the message names the column and comes through the
    // error handler.
    EXPECT_FALSE(modelo.setData(modelo.index(0, 2), QStringLiteral("dez")));
    setErrorHandler(anterior);

    EXPECT_EQ(erros, std::vector<QString>{QStringLiteral("Valor inválido para o campo PAGAMENTOSELETIVO!!!")});
    EXPECT_EQ(parcelas.estado(), Consulta::Estado::Navegacao);
    EXPECT_EQ(modelo.data(modelo.index(2, 2)).toString(), QString());
    // Reads the table itself, since the model could show a value that had not been stored.
    const auto gravadas = db.query(QStringLiteral("SELECT PAGAMENTOSELETIVO FROM PARCELADECOMPRA ORDER BY SEQUENCIAL"));
    EXPECT_TRUE(gravadas[0].isNull(QStringLiteral("PAGAMENTOSELETIVO")));
    // Money's raw unit is a ten-thousandth: 20,50 times 10000 is 205000.
    EXPECT_EQ(gravadas[1].money(QStringLiteral("PAGAMENTOSELETIVO")), Money::fromRaw(205000));
    EXPECT_TRUE(gravadas[2].isNull(QStringLiteral("PAGAMENTOSELETIVO")));
}

// Follows one typed value through its stages: text in the control, an edit begun in the dataset,
// the field filled when the post starts, and the text written again in the column's format.
TEST_F(ModeloTest, BoundControlsShowTheCurrentRowAndHandOverWhatIsTypedWhenThePostStarts)
{
    QWidget janela;
    auto *descricao = new QLineEdit(&janela);
    auto *aPagar = new QLineEdit(&janela);
    auto *devido = new QLabel(&janela);
    VinculoCampo::liga(parcelas, QStringLiteral("DESCRICAO"), *descricao);
    VinculoCampo::liga(parcelas, QStringLiteral("PAGAMENTOSELETIVO"), *aPagar, QStringLiteral("0.00"));
    VinculoCampo::liga(parcelas, QStringLiteral("VALORRESTANTE"), *devido, QStringLiteral("R$ 0.00"));
    janela.show();
    EXPECT_EQ(descricao->text(), QStringLiteral("PARCELA 1"));
    EXPECT_EQ(devido->text(), QStringLiteral("R$ 10,50"));

    parcelas.move(1);
    EXPECT_EQ(descricao->text(), QStringLiteral("PARCELA 2"));
    aPagar->setFocus();
    QTest::keyClicks(aPagar, QStringLiteral("5,5"));
    EXPECT_EQ(parcelas.estado(), Consulta::Estado::Edicao); // typing starts the edit
    // The dataset is already in edit but the field is still null, because the typed text stays in
    // the control until grava collects it.
    EXPECT_TRUE(fb::isNull(parcelas.campo(QStringLiteral("PAGAMENTOSELETIVO"))));
    ASSERT_TRUE(parcelas.grava());
    // "5,5" was typed; after the post the control shows the stored value in its format, "0.00".
    EXPECT_EQ(aPagar->text(), QStringLiteral("5,50"));
    EXPECT_EQ(db.query(QStringLiteral("SELECT PAGAMENTOSELETIVO FROM PARCELADECOMPRA WHERE SEQUENCIAL = 2"))
                  .front()
                  .money(QStringLiteral("PAGAMENTOSELETIVO")),
              Money::fromRaw(55000));

    // Text that is no amount stops the post; the control keeps the focus.
    descricao->setFocus();
    aPagar->setFocus();
    // Selects the "5,50" already there so that the typed word replaces it.
    aPagar->selectAll();
    QTest::keyClicks(aPagar, QStringLiteral("cinco"));
    // Catches the exception by hand because its text is checked too; reaching the line after grava
    // counts as a failure.
    try {
        parcelas.grava();
        ADD_FAILURE() << "post accepted";
    } catch (const fb::FbError &erro) {
        EXPECT_EQ(erro.text(), QStringLiteral("Valor inválido para o campo PAGAMENTOSELETIVO!!!"));
    }
    EXPECT_EQ(parcelas.estado(), Consulta::Estado::Edicao);
    EXPECT_EQ(janela.focusWidget(), aPagar);

    // Cancelling shows the stored value again.
    parcelas.cancela();
    EXPECT_EQ(aPagar->text(), QStringLiteral("5,50"));
}

// A date typed into a line edit: the date mask, a value the field cannot
// take told once in the system's words (however often the box takes the
// focus away), refused at every post, and the field named by its caption
// when it is no date.
TEST_F(ModeloTest, ATypedValueTheFieldCannotTakeIsToldOnceAndRefusedAtThePost)
{
    // Has no WHERE clause and is ordered by SEQUENCIAL, so it opens on instalment 1, the row that
    // guardado reads back.
    Consulta vencimentos(conexao, rw, QStringLiteral("TBVencimentos"),
                         QStringLiteral("SELECT SEQUENCIAL, VENCIMENTO, VALORRESTANTE FROM PARCELADECOMPRA"), {},
                         QStringLiteral("ORDER BY SEQUENCIAL"));
    vencimentos.defineTabela(QStringLiteral("PARCELADECOMPRA"), {QStringLiteral("SEQUENCIAL")});
    vencimentos.abre();
    QWidget janela;
    auto *campos = new QFormLayout(&janela);
    auto *vencimento = new QLineEdit(&janela);
    auto *valor = new QLineEdit(&janela);
    campos->addRow(QStringLiteral("&Vencimento:"), vencimento);
    campos->addRow(QStringLiteral("Valor Devido"), valor);
    // No format is given, so the date mask checked below comes from the binding to this column.
    VinculoCampo::liga(vencimentos, QStringLiteral("VENCIMENTO"), *vencimento);
    VinculoCampo::liga(vencimentos, QStringLiteral("VALORRESTANTE"), *valor);
    test::mostraAtiva(janela);
    EXPECT_EQ(vencimento->inputMask(), MascaraData);
    EXPECT_EQ(vencimento->displayText(), QStringLiteral("__/__/____"));

    // Records the messages that would be shown and answers them, so no dialog waits for a user.
    // The answers stay in place while respostas lives, and it is declared after the recorder it
    // draws on, so it goes first.
    test::MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas(test::comoNaTela(mensagens.answerer()));
    // Gives the stored date in ISO form, or a null QString when the column is null. Qt compares
    // null and empty strings as equal, so the result matches the "" expected for a cleared date.
    const auto guardado = [&] {
        const fb::Row linha =
            db.query(QStringLiteral("SELECT VENCIMENTO FROM PARCELADECOMPRA WHERE SEQUENCIAL = 1")).front();
        return linha.isNull(QStringLiteral("VENCIMENTO")) ? QString() : linha.date(QStringLiteral("VENCIMENTO"))->toString(Qt::ISODate);
    };
    // Expects the post to fail with the given message and the dataset to remain in edit, which
    // leaves it to the caller to cancel before going on.
    const auto refusaAoGravar = [&](const QString &mensagem) {
        try {
            vencimentos.grava();
            ADD_FAILURE() << "post accepted";
        } catch (const fb::FbError &erro) {
            EXPECT_EQ(erro.text(), mensagem);
        }
        EXPECT_EQ(vencimentos.estado(), Consulta::Estado::Edicao);
    };
    // A null gravado means the post is refused, while an empty but not null one means it succeeds
    // and stores no date. The loop tells them apart with isNull, so writing {} in place of
    // QStringLiteral("") would turn the last case into a refusal.
    struct Caso
    {
        const char *digitado;
        QStringList aoSair; // what leaving the field says
        QString gravado;    // none: the post is refused
    } casos[] = {
        {"31021980", {VinculoCampo::MensagemDataInvalida}, {}},
        {"1503", {}, {}}, // half typed: the mask does not let it go, the post refuses it
        {"15031980", {}, QStringLiteral("1980-03-15")},
        {"", {}, QStringLiteral("")},
    };
    // The cases share one row and their order counts: the last one clears the date stored by the
    // one before, which shows that emptying the box is written as null.
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.digitado);
        test::retype(vencimento, QString::fromLatin1(caso.digitado));
        // Cleared after the typing, so that what is compared is what leaving the field says.
        mensagens.asked.clear();
        QTest::keyClick(vencimento, Qt::Key_Tab);
        EXPECT_EQ(mensagens.texts(), caso.aoSair);
        if (caso.gravado.isNull()) {
            if (!caso.aoSair.isEmpty()) {
                EXPECT_EQ(QApplication::focusWidget(), vencimento);
                // Leaving again with the same value says nothing more.
                QTest::keyClick(vencimento, Qt::Key_Tab);
                EXPECT_EQ(mensagens.texts(), caso.aoSair);
            }
            refusaAoGravar(VinculoCampo::MensagemDataInvalida);
            EXPECT_EQ(QApplication::focusWidget(), vencimento);
            // Drops the refused edit so that the next case does not start from it.
            vencimentos.cancela();
        } else {
            ASSERT_TRUE(vencimentos.grava());
            EXPECT_EQ(guardado(), caso.gravado);
        }
    }

    // Another field is named by its caption.
    test::retype(valor, QStringLiteral("dez"));
    mensagens.asked.clear();
    QTest::keyClick(valor, Qt::Key_Tab);
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Valor inválido para o campo Valor Devido!!!")});
    EXPECT_EQ(QApplication::focusWidget(), valor);
    // The message already given on leaving the field does not stop the post from refusing the same
    // value again.
    refusaAoGravar(QStringLiteral("Valor inválido para o campo Valor Devido!!!"));
}

// Clicks the box on, off and on again with a post after each click, so both values are written and
// the row ends with 'Y'.
TEST_F(ModeloTest, ACheckBoxWritesItsTwoValues)
{
    db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (1, 'MEDICAMENTOS')"));
    db.execute(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO) VALUES (10, 'VITAMINAS', 1)"));
    Consulta subsecoes(conexao, rw, QStringLiteral("TBSubsecao"),
                       QStringLiteral("SELECT CODIGO, NAOATUALIZA FROM SUBSECAO"));
    subsecoes.defineTabela(QStringLiteral("SUBSECAO"), {QStringLiteral("CODIGO")});
    subsecoes.abre();
    QCheckBox caixa;
    VinculoCampo::liga(subsecoes, QStringLiteral("NAOATUALIZA"), caixa);
    EXPECT_FALSE(caixa.isChecked()); // 'N'
    caixa.click();
    EXPECT_EQ(subsecoes.estado(), Consulta::Estado::Edicao);
    ASSERT_TRUE(subsecoes.grava());
    caixa.click();
    subsecoes.grava();
    caixa.click();
    subsecoes.grava();
    EXPECT_EQ(db.query(QStringLiteral("SELECT NAOATUALIZA FROM SUBSECAO")).front().string(QStringLiteral("NAOATUALIZA")),
              QStringLiteral("Y"));
}

// A settings table that has no row yet: a dataset set to take a new row at
// the first change gets it with what was typed or ticked, the first
// character included; one that is not set so changes nothing.
TEST_F(ModeloTest, ADatasetWithoutARowTakesOneAtTheFirstChangeWhenSetSo)
{
    Consulta email(conexao, rw, QStringLiteral("TBConfigEMail"),
                   QStringLiteral("SELECT SEQUENCIAL, ASSUNTO, CORPO, REQUERSSL FROM CONFIGURACAOEMAIL"));
    email.defineTabela(QStringLiteral("CONFIGURACAOEMAIL"), {QStringLiteral("SEQUENCIAL")});
    email.defineGerador(QStringLiteral("SEQUENCIAL"), QStringLiteral("GEN_CONFIGURACAOEMAIL_ID"));
    email.abre();
    QWidget janela;
    auto *assunto = new QLineEdit(&janela);
    auto *corpo = new QPlainTextEdit(&janela);
    auto *ssl = new QCheckBox(&janela);
    VinculoCampo::liga(email, QStringLiteral("ASSUNTO"), *assunto);
    VinculoCampo::liga(email, QStringLiteral("CORPO"), *corpo);
    VinculoCampo::liga(email, QStringLiteral("REQUERSSL"), *ssl);
    janela.show();
    // The typing below depends on keyboard focus, and Qt gives that to widgets of the active
    // window.
    QApplication::setActiveWindow(&janela);

    assunto->setFocus();
    QTest::keyClicks(assunto, QStringLiteral("X"));
    ssl->click();
    EXPECT_EQ(email.estado(), Consulta::Estado::Navegacao);
    EXPECT_TRUE(email.vazia());

    // Removes the leftover "X" and tick while the flag is still off, so they cannot count as a
    // change that inserts a row.
    assunto->clear();
    ssl->setChecked(false);
    email.insereAoAlterarVazia = true;
    // Each case makes its first change through a different control. The loop then fills in the
    // other two, so all three must end in the same stored row.
    const struct
    {
        const char *controle;
        std::function<void()> altera;
    } primeiros[] = {
        {"line edit", [&] { QTest::keyClicks(assunto, QStringLiteral("NF-e")); }},
        {"memo", [&] { QTest::keyClicks(corpo, QStringLiteral("Segue")); }},
        {"check box", [&] { ssl->click(); }},
    };
    for (const auto &primeiro : primeiros) {
        SCOPED_TRACE(primeiro.controle);
        assunto->clear();
        corpo->clear();
        ssl->setChecked(false);
        assunto->setFocus();
        primeiro.altera();
        // One change was enough to move the dataset from browsing to inserting.
        EXPECT_EQ(email.estado(), Consulta::Estado::Insercao);
        // Skips the control that began the insertion; typing there again would double its text.
        if (assunto->text().isEmpty())
            QTest::keyClicks(assunto, QStringLiteral("NF-e"));
        if (corpo->toPlainText().isEmpty())
            QTest::keyClicks(corpo, QStringLiteral("Segue"));
        if (!ssl->isChecked())
            ssl->click();
        EXPECT_EQ(assunto->text(), QStringLiteral("NF-e"));
        EXPECT_EQ(corpo->toPlainText(), QStringLiteral("Segue"));
        ASSERT_TRUE(email.grava());
        // Newest key first, so front() is the row just posted.
        const fb::Row gravada = db.query(QStringLiteral("SELECT ASSUNTO, CORPO, REQUERSSL FROM CONFIGURACAOEMAIL "
                                                        "ORDER BY SEQUENCIAL DESC")).front();
        EXPECT_EQ(gravada.string(QStringLiteral("ASSUNTO")), QStringLiteral("NF-e"));
        EXPECT_EQ(gravada.string(QStringLiteral("CORPO")), QStringLiteral("Segue"));
        EXPECT_EQ(gravada.string(QStringLiteral("REQUERSSL")), QStringLiteral("Y"));
        // The next case starts again from a table without rows.
        email.exclui();
    }
    EXPECT_TRUE(db.query(QStringLiteral("SELECT SEQUENCIAL FROM CONFIGURACAOEMAIL")).empty());
}

// Hands one grid from model to model and checks that the last one given is the one linking it to
// the dataset, in both directions.
TEST_F(ModeloTest, AGridGivenASecondModelFollowsTheDatasetThroughIt)
{
    QTableView grade;
    auto *primeiro = new ModeloConsulta(parcelas, {{QStringLiteral("DESCRICAO")}});
    primeiro->acompanha(grade);
    // Deleted while the grid and the open dataset still know it, so the moves below would touch
    // freed memory if either kept a link to it.
    delete primeiro;
    ModeloConsulta segundo(parcelas, {{QStringLiteral("DESCRICAO")}, {QStringLiteral("VALORRESTANTE")}});
    segundo.acompanha(grade);
    // A model kept alive after the grid left it does not move the grid either.
    ModeloConsulta antigo(parcelas, {{QStringLiteral("DESCRICAO")}});
    antigo.acompanha(grade);
    // Takes the grid back from antigo, which stays alive and still listens to the same dataset.
    segundo.acompanha(grade);

    parcelas.move(2);
    EXPECT_EQ(grade.model(), &segundo);
    EXPECT_EQ(grade.currentIndex().row(), 2);
    // The opposite direction: choosing a row in the grid moves the dataset through the current
    // model.
    grade.setCurrentIndex(segundo.index(1, 0));
    EXPECT_EQ(parcelas.posicao(), 1);
}

TEST_F(ModeloTest, ADatasetThatGoesLeavesItsGridEmpty)
{
    // A dataset of one window, its grid's model a child of the grid.
    QTableView vista;
    // Held by a unique_ptr so that the test can destroy the dataset while the grid and its model
    // live on.
    auto propria = std::make_unique<Consulta>(conexao, rw, QStringLiteral("TBPropria"),
                                              QStringLiteral("SELECT SEQUENCIAL, DESCRICAO FROM PARCELADECOMPRA"));
    // The view is the model's parent and deletes it, so no delete is needed here and the model
    // outlasts the dataset.
    auto *grade = new ModeloConsulta(*propria, {{QStringLiteral("DESCRICAO")}}, &vista);
    grade->acompanha(vista);
    // Opened after the grid was attached; with no WHERE clause it reads the three rows from SetUp.
    propria->abre();
    ASSERT_EQ(grade->rowCount(), 3);
    propria.reset();
    // From here on the model must answer by itself, with no rows, nothing more to fetch and an
    // empty value for a cell, and not ask the destroyed dataset.
    EXPECT_EQ(grade->rowCount(), 0);
    EXPECT_FALSE(grade->canFetchMore({}));
    EXPECT_EQ(grade->data(grade->index(0, 0)), QVariant());
}

} // namespace
