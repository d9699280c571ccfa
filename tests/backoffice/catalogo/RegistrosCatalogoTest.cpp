/*
 * Drives the catalogue's register windows as a user would, with keys and clicks, and checks the
 * messages, the focus, the register's dataset and the stored rows. A test opens a register through
 * the fixture, selects or creates a row, types into its controls and saves; the checks follow from
 * there. Some registers have a class of their own and others are built from a declaration, yet
 * both are used as FormularioCadastro. Leaving a field triggers its calculation, so whether a
 * helper stays in the field or moves on matters. Messages accumulate, so they are cleared between
 * steps that are checked separately.
 */
#include "backoffice/catalogo/FormulariosCatalogo.h"
#include "backoffice/catalogo/PainelPromocaoGrupo.h"
#include "backoffice/catalogo/TFrmClassePrecos.h"
#include "backoffice/catalogo/TMateriaPrima.h"
#include "backoffice/catalogo/TSubSecao.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/CurrencyEdit.h"
#include "tests/backoffice/catalogo/CatalogoFixture.h"
#include "tests/backoffice/dados/CadastrosDeclarados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// Holds one register window at a time over the four products of the catalogue fixture. Opening
// another destroys the one before it, so a reference to a form is good only until the next call of
// abre.
class RegistrosCatalogo : public test::Catalogo
{
protected:
    void SetUp() override
    {
        test::Catalogo::SetUp();
        quatroProdutosEmDuasClasses();
    }

    void TearDown() override
    {
        // The QPointer turns null when the window has already been destroyed, and deleting null
        // does nothing.
        delete janela.data();
        test::deletePendingWindows();
    }

    // The register as the menu opens it (one at a time).
    template <class Registro>
    Registro &abre()
    {
        // The previous window goes first, so its dataset and controls cannot mix with those of the
        // new one.
        delete janela.data();
        auto *form = new Registro(dm, &principal);
        janela = form;
        // The window must be active, or QApplication::focusWidget() would not name its controls in
        // the focus checks.
        test::mostraAtiva(*form);
        // Whatever was reported while opening is dropped, so that a test compares only the
        // messages of its own actions.
        mensagens.asked.clear();
        return *form;
    }

    // A register the catalogue declares, as the menu opens it (one at a time).
    FormularioCadastro &abre(QStringView classe)
    {
        delete janela.data();
        // The window is built from the declaration found under this name, which serves registers
        // such as TSecao and TLaboratorios that are not opened here through a class of their own.
        auto *form = new FormularioCadastro(dm, test::registroDeclarado(cadastrosCatalogo(), classe), &principal);
        janela = form;
        test::mostraAtiva(*form);
        mensagens.asked.clear();
        return *form;
    }

    // The promotion of every product of the class, on the classes' register.
    static PainelPromocaoGrupo &promocao(FormularioCadastro &classes)
    {
        // The panel is looked up among the child widgets because the general form has no member
        // for it. It is dereferenced unchecked, so this is only for a register that has the panel.
        return *classes.findChild<PainelPromocaoGrupo *>();
    }

    // Replaces the field's text and stays in the field, so a calculation tied to leaving it does
    // not run yet.
    static void digita(QLineEdit *edit, const QString &texto)
    {
        edit->setFocus();
        edit->selectAll();
        // Typing an empty text sends no keys and would leave the old value in place, so the
        // selection is deleted instead.
        if (texto.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, texto);
    }

    // Types into a field and leaves it with ENTER.
    static void preenche(QLineEdit *edit, const QString &texto)
    {
        digita(edit, texto);
        // ENTER moves the focus on, and losing it is what makes a price field compute the others.
        QTest::keyClick(edit, Qt::Key_Return);
    }

    static void clica(QAbstractButton *botao) { QTest::mouseClick(botao, Qt::LeftButton); }

    std::int64_t quantas(const char *tabela)
    {
        // A table name cannot be a bound parameter, so it is put into the text. COUNT always
        // returns one row, which is why front() needs no check.
        return *db.query(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(QLatin1String(tabela)))
                    .front()
                    .integer(QStringLiteral("N"));
    }

    // Parent of the register windows, standing in for the main window.
    QWidget principal;
    // Follows the open window and becomes null when it is destroyed, whoever destroys it.
    QPointer<QWidget> janela;
};

TEST_F(RegistrosCatalogo, ASubclassPromotionThroughTheWindowReachesOnlyItsProducts)
{
    TSubSecao &form = abre<TSubSecao>();
    // The promotion goes to the subclass on the current row, so the right row has to be found
    // first.
    ASSERT_TRUE(form.consulta().localiza(QStringLiteral("CODIGO"), 10));
    PainelPromocaoGrupo &promocao = *form.Promocao;
    // The dates can be typed only while the period box is ticked, so the click comes before the
    // dates.
    EXPECT_FALSE(promocao.EditDataInicial->isEnabled());
    clica(promocao.CBPeriodo);
    EXPECT_TRUE(promocao.EditDataInicial->isEnabled());
    EXPECT_TRUE(promocao.EditDataFinal->isEnabled());
    // Only the digits are typed; the field supplies the separators of the date.
    digita(promocao.EditDataInicial, QStringLiteral("01032024"));
    digita(promocao.EditDataFinal, QStringLiteral("31032024"));
    digita(promocao.EditDescVista, QStringLiteral("12,5"));
    clica(promocao.BtnCadastrar);

    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Descontos cadastrados com sucesso!!!")});
    EXPECT_EQ(promocaoDe("A"), QStringLiteral("2024-03-01 2024-03-31 12,5 - 8,75 -"));
    EXPECT_EQ(promocaoDe("B"), QStringLiteral("2024-03-01 2024-03-31 12,5 - 2,9138 -"));
    EXPECT_EQ(promocaoDe("C"), QStringLiteral("- - - - - -"));
    // The button can be used again once the promotion is written.
    EXPECT_TRUE(promocao.BtnCadastrar->isEnabled());
    // The register's row was not touched.
    EXPECT_FALSE(form.consulta().editando());
}

TEST_F(RegistrosCatalogo, ClassDiscountsOfZeroWithoutPeriodClearEveryProductOfTheClass)
{
    db.execute(QStringLiteral("UPDATE PRODUTOS SET INICIOPROM = '2024-01-01', FINALPROM = '2024-01-31',"
                              " DESCPROMVISTA = 5, DESCPROMPRAZO = 5, PRECOPROMVISTA = 1, PRECOPROMPRAZO = 1"));
    FormularioCadastro &form = abre(u"TSecao");
    ASSERT_TRUE(form.consulta().localiza(QStringLiteral("CODIGO"), 1));
    // Nothing is typed: blank discounts count as zero and an unticked box as no period, which
    // together clear the promotion.
    clica(promocao(form).BtnCadastrar);
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Descontos cadastrados com sucesso!!!")});
    for (const char *codigo : {"A", "B", "C"})
        EXPECT_EQ(promocaoDe(codigo), QStringLiteral("- - - - - -")) << codigo;
    // D belongs to class 2 and keeps the promotion given to all four products above.
    EXPECT_EQ(promocaoDe("D"), QStringLiteral("2024-01-01 2024-01-31 5 5 1 1"));
}

TEST_F(RegistrosCatalogo, AClassPromotionIsRefusedWithItsControlFocusedAndNothingWritten)
{
    using Campo = QWidget *(*)(PainelPromocaoGrupo &);
    // One refused attempt: what to type, the message it must bring and the control that must get
    // the focus.
    struct Caso
    {
        const char *nome;
        // Typed into the search field when not empty; "NADA" matches no class and leaves the
        // register without a current row.
        const char *pesquisa;
        bool periodo;
        const char16_t *inicio, *fim, *vista, *prazo;
        const char16_t *mensagem;
        // A function and not a widget, since the panel of each case is created only inside the
        // loop. Null means the focus is not checked.
        Campo foco;
    } casos[] = {
        {"cash 100", "", false, u"", u"", u"100", u"", u"Valor Inválido no desconto à vista!!!",
         [](PainelPromocaoGrupo &p) -> QWidget * { return p.EditDescVista; }},
        {"credit 100", "", false, u"", u"", u"99,99", u"100", u"Valor Inválido no desconto a prazo!!!",
         [](PainelPromocaoGrupo &p) -> QWidget * { return p.EditDescPrazo; }},
        {"31 February", "", true, u"31022024", u"31032024", u"10", u"", u"Data Inicial Inválida!!!",
         [](PainelPromocaoGrupo &p) -> QWidget * { return p.EditDataInicial; }},
        {"no end", "", true, u"01022024", u"", u"10", u"", u"Data Final Inválida!!!",
         [](PainelPromocaoGrupo &p) -> QWidget * { return p.EditDataFinal; }},
        {"no class", "NADA", false, u"", u"", u"10", u"", u"Nenhuma Classe de Produtos está selecionada!!!", nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets a new window, so that texts and a ticked box from the previous one do not
        // carry over.
        FormularioCadastro &form = abre(u"TSecao");
        if (*c.pesquisa) {
            form.EditPesquisa->setFocus();
            QTest::keyClicks(form.EditPesquisa, QLatin1String(c.pesquisa));
            ASSERT_TRUE(form.consulta().vazia());
        }
        PainelPromocaoGrupo &p = promocao(form);
        // Ticked before the dates are typed, because they are disabled until then.
        if (c.periodo)
            clica(p.CBPeriodo);
        digita(p.EditDataInicial, QString::fromUtf16(c.inicio));
        digita(p.EditDataFinal, QString::fromUtf16(c.fim));
        digita(p.EditDescVista, QString::fromUtf16(c.vista));
        digita(p.EditDescPrazo, QString::fromUtf16(c.prazo));
        clica(p.BtnCadastrar);
        EXPECT_EQ(mensagens.texts(), QStringList{QString::fromUtf16(c.mensagem)});
        if (c.foco) {
            EXPECT_EQ(QApplication::focusWidget(), c.foco(p));
        }
        // A refusal must not leave the button disabled, or the user could not correct the value
        // and try again.
        EXPECT_TRUE(p.BtnCadastrar->isEnabled());
        // Checked after each case, so a write that came before its refusal would be seen in the
        // case that made it.
        EXPECT_EQ(coluna("DESCPROMVISTA"), (QStringList{"A=-", "B=-", "C=-", "D=-"}));
    }

    // 99,99 is the highest discount taken.
    FormularioCadastro &form = abre(u"TSecao");
    ASSERT_TRUE(form.consulta().localiza(QStringLiteral("CODIGO"), 1));
    digita(promocao(form).EditDescVista, QStringLiteral("99,99"));
    clica(promocao(form).BtnCadastrar);
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Descontos cadastrados com sucesso!!!")});
    // The prices of class 1 come down to 0,01% of themselves, 10 becoming 0,001, and D has no
    // promotional price.
    EXPECT_EQ(coluna("PRECOPROMVISTA"), (QStringList{"A=0,001", "B=0,0003", "C=0,0007", "D=-"}));
}

TEST_F(RegistrosCatalogo, ASubclassIsSavedOnlyWithItsClassAndShowsItsChoicesByValue)
{
    TSubSecao &form = abre<TSubSecao>();
    // The class and the password rule of the stored subclass.
    ASSERT_TRUE(form.consulta().localiza(QStringLiteral("CODIGO"), 10));
    // The row stores the code of the class; the list must show the name that belongs to it.
    EXPECT_EQ(form.DBLCBSecao->currentText(), QStringLiteral("MEDICAMENTOS"));
    EXPECT_EQ(form.DBCBSenhaLiberacao->currentText(), QStringLiteral("Nunca pedir senha de liberação"));

    clica(form.BtnNovo);
    digita(form.DBEditNome, QStringLiteral("SIMILARES"));
    // A new subclass starts without a class, not with that of the row shown before.
    EXPECT_EQ(form.DBLCBSecao->currentText(), QString());
    clica(form.BtnGrava);
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Você deve selecionar uma classe!!!")});
    EXPECT_EQ(QApplication::focusWidget(), form.DBLCBSecao);
    // The refusal keeps the insertion open with what was typed, so the user only has to choose the
    // class and save again.
    EXPECT_EQ(form.consulta().estado(), Consulta::Estado::Insercao);
    // Only subclass 10 is in the table: the refused row was not written.
    EXPECT_EQ(quantas("SUBSECAO"), 1);

    // A class made after the window opened is offered when the list drops down.
    classe(3, QStringLiteral("HIGIENE"));
    // Dropping the list down is what reads the classes again; the window was opened before class 3
    // existed.
    form.DBLCBSecao->showPopup();
    form.DBLCBSecao->hidePopup();
    // findText answers -1 when the entry is absent, and typing its first letters below would then
    // have nothing to match.
    ASSERT_GE(form.DBLCBSecao->findText(QStringLiteral("HIGIENE")), 0);
    // Typed and left: the entry that begins with the text.
    form.DBLCBSecao->setFocus();
    QTest::keyClicks(form.DBLCBSecao, QStringLiteral("HIG"));
    // The entry is completed when the focus leaves the list, so the text is checked only after
    // this key.
    QTest::keyClick(form.DBLCBSecao, Qt::Key_Tab);
    EXPECT_EQ(form.DBLCBSecao->currentText(), QStringLiteral("HIGIENE"));
    // The second entry of the list, whose stored value is the text "1" checked below.
    form.DBCBSenhaLiberacao->setCurrentIndex(1);
    // Drops the refusal of the first attempt, so that an empty list proves the second one clean.
    mensagens.asked.clear();
    clica(form.BtnGrava);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    const fb::Row nova = db.query(QStringLiteral("SELECT * FROM SUBSECAO WHERE NOME = 'SIMILARES'")).front();
    // The class is stored by its code, 3, although it was chosen by its name.
    EXPECT_EQ(nova.integer(QStringLiteral("SECAO")), 3);
    EXPECT_EQ(nova.string(QStringLiteral("SENHALIBERACAO")), QStringLiteral("1"));
    // The test never sets this column or the next one, so both show what the register writes for a
    // new subclass by itself.
    EXPECT_EQ(nova.string(QStringLiteral("NAOATUALIZA")), QStringLiteral("N"));
    EXPECT_EQ(nova.string(QStringLiteral("ALTERAPRECOENTRADA")), QStringLiteral("N"));
}

// Price class 5 of A and B: cost 10, margin 35, sale price 13,50.
class ClassesDePrecoNaJanela : public RegistrosCatalogo
{
protected:
    // Neither the class nor its products have a promotion at this point, and C and D are not
    // linked to the class.
    void SetUp() override
    {
        RegistrosCatalogo::SetUp();
        db.execute(QStringLiteral("INSERT INTO CLASSEPRECOS (CODIGO, NOME, PRECOCUSTO, LUCRO, PRECOVENDA)"
                                  " VALUES (5, 'BOA', 10, 35, 13.5)"));
        db.execute(QStringLiteral("UPDATE PRODUTOS SET CLASSEPRECO = 5 WHERE CODIGO IN ('A', 'B')"));
    }
};

TEST_F(ClassesDePrecoNaJanela, LeavingThePriceFieldsComputesTheOthers)
{
    TFrmClassePrecos &form = abre<TFrmClassePrecos>();
    clica(form.BtnNovo);
    digita(form.DBEditNome, QStringLiteral("NOVA"));
    // Cost and margin are left one after the other; the sale price needs both, so it is checked
    // only after the second.
    preenche(form.Precos.at(QStringLiteral("PRECOCUSTO")), QStringLiteral("3,00"));
    preenche(form.Precos.at(QStringLiteral("LUCRO")), QStringLiteral("33,33"));
    const auto campo = [&](const char *nome) {
        // A null field comes out as a negative amount, which no check here expects, so it fails
        // the comparison and is not dereferenced.
        return fb::toMoney(form.consulta().campo(QLatin1String(nome))).value_or(Money::fromRaw(-1)).toPlainText();
    };
    // 3 + 3 x 33,33 / 100 = 3,9999; the margin then given back from that price.
    EXPECT_EQ(campo("PRECOVENDA"), QStringLiteral("3,9999"));
    EXPECT_EQ(campo("LUCRO"), QStringLiteral("33,33"));
    // The control must show the computed value as well as the row, since the user did not type it.
    EXPECT_EQ(form.Precos.at(QStringLiteral("PRECOVENDA"))->text(), QStringLiteral("3,9999"));

    // 3,9999 - cut(0,39999) = 3,6099; a negative discount is refused and cleared.
    preenche(form.Precos.at(QStringLiteral("DESCPROMVISTA")), QStringLiteral("10"));
    EXPECT_EQ(campo("PRECOPROMVISTA"), QStringLiteral("3,6099"));
    preenche(form.Precos.at(QStringLiteral("DESCPROMPRAZO")), QStringLiteral("-5"));
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Valor de desconto inválido!!!")});
    // The refused discount is cleared from the row, not only reported, which is why the save below
    // succeeds.
    EXPECT_TRUE(fb::isNull(form.consulta().campo(QStringLiteral("DESCPROMPRAZO"))));

    // Drops the message about the discount; the save must add none of its own.
    mensagens.asked.clear();
    clica(form.BtnGrava);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    // Looked up by name, because the code of the new class was not chosen by the test.
    const fb::Row nova = db.query(QStringLiteral("SELECT * FROM CLASSEPRECOS WHERE NOME = 'NOVA'")).front();
    EXPECT_EQ(fb::toMoney(nova[QStringLiteral("PRECOVENDA")])->toPlainText(), QStringLiteral("3,9999"));
    EXPECT_EQ(fb::toMoney(nova[QStringLiteral("PRECOPROMVISTA")])->toPlainText(), QStringLiteral("3,6099"));
}

// Every save of a class reaches its products; a class the product register's
// price checks refuse is not saved and reaches none.
TEST_F(ClassesDePrecoNaJanela, ASavedClassChangesItsProductsAndARefusedOneNone)
{
    // Each row changes one field of class 5 and saves. A saved class hands on all its prices and
    // not just the changed one: with a 20% discount A and B also go from 1 to the class price of
    // 13,5. The refused values are a zero price, an empty price and a discount above 100%.
    const struct
    {
        const char *campo;
        const char16_t *texto;
        const char16_t *recusa; // empty: saved
        QStringList precos;
        QStringList descontos;
    } casos[] = {
        {"PRECOVENDA", u"15,00", u"", {"A=15", "B=15", "C=7", "D=2"}, {"A=-", "B=-", "C=-", "D=-"}},
        {"DESCPROMVISTA", u"20", u"", {"A=13,5", "B=13,5", "C=7", "D=2"}, {"A=20", "B=20", "C=-", "D=-"}},
        {"PRECOVENDA", u"0", u"O preço de venda não pode ser nulo ou negativo!!!", {"A=1", "B=1", "C=7", "D=2"},
         {"A=-", "B=-", "C=-", "D=-"}},
        {"PRECOVENDA", u"", u"O preço de venda não pode ser nulo ou negativo!!!", {"A=1", "B=1", "C=7", "D=2"},
         {"A=-", "B=-", "C=-", "D=-"}},
        {"DESCPROMVISTA", u"150", u"O Desconto Promocional máximo é de 100%!!!", {"A=1", "B=1", "C=7", "D=2"},
         {"A=-", "B=-", "C=-", "D=-"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.campo << " " << QString::fromUtf16(c.texto).toStdString());
        // The class as stored, its products priced apart from it.
        db.execute(QStringLiteral("UPDATE CLASSEPRECOS SET PRECOVENDA = 13.5, DESCPROMVISTA = NULL,"
                                  " PRECOPROMVISTA = NULL WHERE CODIGO = 5"));
        // A price of 1 is unlike any price the class has here, so it tells a product that was
        // reached from one that was not.
        db.execute(QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = 1 WHERE CODIGO IN ('A', 'B')"));
        TFrmClassePrecos &form = abre<TFrmClassePrecos>();
        ASSERT_TRUE(form.consulta().localiza(QStringLiteral("CODIGO"), 5));
        // Kept because the refusal must bring the focus back to this same control.
        QLineEdit *edit = form.Precos.at(QLatin1String(c.campo));
        preenche(edit, QString::fromUtf16(c.texto));
        // Leaving the field may already have reported something; only the messages of the save are
        // compared.
        mensagens.asked.clear();
        clica(form.BtnGrava);

        const QString recusa = QString::fromUtf16(c.recusa);
        if (recusa.isEmpty()) {
            EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
            // After a good save the row is no longer being edited.
            EXPECT_FALSE(form.consulta().editando());
        } else {
            EXPECT_EQ(mensagens.texts(), QStringList{recusa});
            EXPECT_EQ(QApplication::focusWidget(), edit);
            EXPECT_TRUE(form.consulta().editando());
            // The refused row is still in editing; it is given up here, before the next round
            // destroys the window.
            clica(form.BtnCancela);
        }
        // C and D keep their own prices in every row, since they do not belong to class 5.
        EXPECT_EQ(coluna("PRECOVENDA"), c.precos);
        EXPECT_EQ(coluna("DESCPROMVISTA"), c.descontos);
    }
}

TEST_F(RegistrosCatalogo, TheFirstLaboratoryMadeByHandGets15001)
{
    // The generator would give 1, so the code of 15001 checked below cannot simply be its next
    // number.
    ASSERT_EQ(proximoValor("GEN_LABORATORIOS"), 1);
    FormularioCadastro &form = abre(u"TLaboratorios");
    EXPECT_EQ(form.EditPesquisa->maxLength(), 40);
    // ENTER on a button moves on instead of pressing it.
    form.BtnNovo->setFocus();
    QTest::keyClick(form.BtnNovo, Qt::Key_Return);
    // Had ENTER pressed the button, a new row would now be in editing.
    EXPECT_FALSE(form.consulta().editando());
    EXPECT_NE(QApplication::focusWidget(), form.BtnNovo);

    clica(form.BtnNovo);
    // The general form has no member for its fields, so the control is found by its object name,
    // which ends in the column's name.
    auto *DBEditNome = form.findChild<QLineEdit *>(QStringLiteral("DBEditNOME"));
    EXPECT_EQ(QApplication::focusWidget(), DBEditNome);
    QTest::keyClicks(DBEditNome, QStringLiteral("LABORATORIO NOVO"));
    clica(form.BtnGrava);
    const auto linhas = db.query(QStringLiteral("SELECT CODIGO, NOME FROM LABORATORIOS"));
    // The table must hold this one row only, and front() below needs it to be there.
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas.front().integer(QStringLiteral("CODIGO")), 15001);
    // The window's row shows the code it was given, without being opened again.
    EXPECT_EQ(form.consulta().campo(QStringLiteral("CODIGO")), fb::Value(std::int64_t(15001)));
}

TEST_F(RegistrosCatalogo, ARawMaterialIsSavedWithItsUnitAndShowsItsStock)
{
    TMateriaPrima &form = abre<TMateriaPrima>();
    const QStringList unidades{QStringLiteral("KILO"), QStringLiteral("LITRO"), QStringLiteral("UNIDADE")};
    // The position in the list is used as the index of the unit, so the entries of the control
    // must keep this order.
    for (int i = 0; i < unidades.size(); ++i) {
        clica(form.BtnNovo);
        QTest::keyClicks(form.DBEditMateriaPrima, QStringLiteral("BASE ") + unidades[i]);
        form.DBCBUnidade->setCurrentIndex(i);
        clica(form.BtnGrava);
        // A new raw material starts with no stock, shown with three decimals.
        EXPECT_EQ(form.LabelEstoque->text(), QStringLiteral("0,000")) << unidades[i].toStdString();
    }
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    QStringList gravadas;
    for (const fb::Row &r : db.query(QStringLiteral("SELECT MATERIAPRIMA, UNIDADE FROM MATERIAPRIMA ORDER BY CODIGO")))
        gravadas << r.string(QStringLiteral("MATERIAPRIMA")) + u'/' + r.string(QStringLiteral("UNIDADE"));
    // The unit is stored as its text, not as its position in the list.
    EXPECT_EQ(gravadas, (QStringList{"BASE KILO/KILO", "BASE LITRO/LITRO", "BASE UNIDADE/UNIDADE"}));

    // A stored unit and stock are shown as they are.
    db.execute(QStringLiteral("UPDATE MATERIAPRIMA SET ESTOQUE = 2.5 WHERE UNIDADE = 'LITRO'"));
    // The stock was changed directly in the database, so the open dataset has to be read again to
    // show it.
    form.consulta().atualiza();
    ASSERT_TRUE(form.consulta().localiza(QStringLiteral("UNIDADE"), QStringLiteral("LITRO")));
    EXPECT_EQ(form.LabelEstoque->text(), QStringLiteral("2,500"));
    EXPECT_EQ(form.DBCBUnidade->currentText(), QStringLiteral("LITRO"));
}

// A row that products still use: the database refuses the deletion, its
// error is shown and the row stays.
TEST_F(RegistrosCatalogo, DeletingARowInUseShowsTheDatabasesErrorAndKeepsIt)
{
    db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (7, 'LAB')"));
    db.execute(QStringLiteral("INSERT INTO MATERIAPRIMA (CODIGO, MATERIAPRIMA, UNIDADE) VALUES (3, 'BASE', 'KILO')"));
    // Product A now uses the laboratory and the raw material. It already belongs to class 1 and
    // subclass 10, so each of the four rows tried below has a product that needs it.
    db.execute(QStringLiteral("UPDATE PRODUTOS SET LABORATORIO = 7, MATERIAPRIMA = 3 WHERE CODIGO = 'A'"));
    struct Caso
    {
        const char *tabela;
        std::int64_t codigo;
        // Opening is put off until the case runs, because each window destroys the one before it.
        // The function also hides which of the two forms of abre a register needs.
        std::function<FormularioCadastro &()> abreRegistro;
        const char16_t *pergunta;
    } casos[] = {
        {"SECAO", 1, [this]() -> FormularioCadastro & { return abre(u"TSecao"); }, u"Deseja excluir esta seção ?"},
        {"SUBSECAO", 10, [this]() -> FormularioCadastro & { return abre<TSubSecao>(); }, u"Confirma a exclusão ?"},
        {"LABORATORIOS", 7, [this]() -> FormularioCadastro & { return abre(u"TLaboratorios"); },
         u"Confirma a exclusão ?"},
        {"MATERIAPRIMA", 3, [this]() -> FormularioCadastro & { return abre<TMateriaPrima>(); },
         u"Confirma a exclusão?"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabela);
        FormularioCadastro &form = c.abreRegistro();
        Consulta &registros = form.consulta();
        ASSERT_TRUE(registros.localiza(QStringLiteral("CODIGO"), c.codigo));
        clica(form.BtnExclui);
        // One question and one error. The count is asserted because both entries are read by index
        // below.
        ASSERT_EQ(mensagens.asked.size(), 2u) << mensagens.texts().join(u'|').toStdString();
        EXPECT_EQ(mensagens.asked[0].text, QString::fromUtf16(c.pergunta));
        EXPECT_EQ(mensagens.asked[1].kind, MessageKind::Error);
        // Only the kind of violation is looked for; the rest of the database's message is not
        // compared.
        EXPECT_TRUE(mensagens.asked[1].text.contains(QStringLiteral("FOREIGN KEY"))) << mensagens.asked[1].text.toStdString();
        // The row is looked up in its table, as the window alone could still show one that was
        // gone.
        EXPECT_EQ(db.query(QStringLiteral("SELECT CODIGO FROM %1 WHERE CODIGO = ?").arg(QLatin1String(c.tabela)),
                           {c.codigo})
                      .size(),
                  1u);
        // The window stays on the row whose deletion failed.
        EXPECT_EQ(registros.campo(QStringLiteral("CODIGO")), fb::Value(c.codigo));
    }
}

TEST_F(RegistrosCatalogo, TheMenuOpensEachRegisterModelessByItsClassName)
{
    // The windows are opened by name below, so the names have to be registered first.
    registraFormulariosCatalogo();
    const struct
    {
        const char *classe;
        const char16_t *titulo;
    } casos[] = {
        {"TSecao", u"Cadastro de Classes de Produtos"},
        {"TSubSecao", u"Cadastro de Sub-Classes de Produtos"},
        {"TFrmClassePrecos", u"Classe de Preços"},
        {"TLaboratorios", u"Cadastro de Laboratórios e Fabricantes"},
        {"TMateriaPrima", u"Cadastro de Matéria-Prima"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.classe);
        ChamaFormulario(QLatin1String(c.classe), ModoFormulario::Mostra, &principal);
        // Held in a QPointer, because the end of the loop checks that the window was really
        // destroyed.
        QPointer<QWidget> aberto = RegistroFormularios::existente(QLatin1String(c.classe));
        ASSERT_FALSE(aberto.isNull());
        EXPECT_TRUE(aberto->isVisible());
        EXPECT_FALSE(aberto->isModal());
        EXPECT_EQ(aberto->windowTitle(), QString::fromUtf16(c.titulo));
        // The register's own dataset, closed with the window and gone with it.
        QPointer<Consulta> registros = &qobject_cast<FormularioCadastro *>(aberto.data())->consulta();
        EXPECT_TRUE(registros->aberta());
        aberto->close();
        // The dataset closes at once with the window, whereas both objects are destroyed only by
        // the next call. This check has to come before it, while the dataset still exists.
        EXPECT_FALSE(registros->aberta());
        test::deletePendingWindows();
        EXPECT_TRUE(aberto.isNull());
        EXPECT_TRUE(registros.isNull());
    }
    // Nothing of their readings is left open.
    EXPECT_FALSE(dm.IBTReadOnly.ativa());
    EXPECT_FALSE(dm.IBTReadWrite.ativa());
}

} // namespace
