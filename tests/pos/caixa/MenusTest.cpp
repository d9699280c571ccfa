// The checkout's grid menus: rows, keys, the manager menu, the closing of
// the session and the repair of the fiscal printer, driven by keys.

#include "common/fechamento/TFechaCaixa.h"
#include "common/seguranca/Password.h"
#include "common/processo/Clock.h"
#include "pos/servicos/Dispositivos.h"
#include "pos/dialogos/TFrmMensagem.h"
#include "pos/menus/TFrmMenuCaixa.h"
#include "pos/menus/TFrmMenuGerencia.h"
#include "pos/venda/QuadroVenda.h"
#include "tests/pos/caixa/TelaDoCaixa.h"
#include "tests/support/ImpressoraFiscalFalsa.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>

#include <memory>
#include <stdexcept>
#include <utility>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

using TelaDoCaixa = test::TelaDoCaixa;

// The first two texts reach the tests through the message boxes, kept in mensagens.asked and read
// back with textos(). The off-line one goes to the panels, kept in paineis, so a test that looks
// for it must also check that no message box was asked. The comparisons are literal, accents and
// exclamation marks included.
const QString NaoDisponivelNeste = QStringLiteral("Operação não disponível neste módulo!!!");
const QString RotinaNaoDisponivel = QStringLiteral("Rotina não disponível neste módulo!!!");
const QString Offline = QStringLiteral("Rotina não disponível em modo off-line!!!");

using Linhas = std::vector<std::pair<QString, QString>>;

// Column 0 holds the caption and column 1 the key that the row stands for.
// QStandardItemModel::item gives null for a cell that was never set, so every row needs an item in
// both columns before this can read it.
Linhas linhasDoMenu(const MenuDeTeclas &menu)
{
    Linhas linhas;
    for (int i = 0; i < menu.TBMenu->rowCount(); ++i)
        linhas.emplace_back(menu.TBMenu->item(i, 0)->text(), menu.TBMenu->item(i, 1)->text());
    return linhas;
}

TEST_F(TelaDoCaixa, EachMenuHasItsCaptionsKeysPlaceAndLook)
{
    struct Caso
    {
        const char *nome;
        // A factory rather than a ready form: each menu is built under its own trace and destroyed
        // before the next one is made.
        std::function<std::unique_ptr<MenuDeTeclas>()> cria;
        Linhas linhas;
        QPoint lugar;
    };
    const Caso casos[] = {
        {"caixa", [&] { return std::make_unique<TFrmMenu>(dm); },
         {{QStringLiteral("F2  - MENU GERENCIAL"), QStringLiteral("F2")},
          {QStringLiteral("F3  - CONSULTAS RÁPIDAS"), QStringLiteral("F3")},
          {QStringLiteral("F4  - REGISTRAR RETIRADA (SANGRIA)"), QStringLiteral("F4")},
          {QStringLiteral("F5  - REGISTRAR SUPRIMENTO DE CAIXA"), QStringLiteral("F5")},
          {QStringLiteral("F6  - LEITURA X"), QStringLiteral("F6")},
          {QStringLiteral("F7  - REDUÇÃO Z"), QStringLiteral("F7")},
          {QStringLiteral("F8  - APURAÇÃO DO CAIXA"), QStringLiteral("F8")},
          {QStringLiteral("F9  - FECHAR A SESSÃO DO CAIXA"), QStringLiteral("F9")},
          {QStringLiteral("F11 - CORRIGIR ESTADO DE ERRO DO ECF"), QStringLiteral("F11")},
          {QStringLiteral("ESC - FECHAR MENU"), QStringLiteral("ESC")}},
         QPoint(40, 40)},
        {"gerencial", [&] { return std::make_unique<TFrmMenuGerencia>(dm); },
         {{QStringLiteral("F2  - PARÂMETROS GERAIS"), QStringLiteral("F2")},
          {QStringLiteral("F5  - TRANSAÇÕES GERENCIAIS DO T.E.F."), QStringLiteral("F5")},
          {QStringLiteral("F9  - CANCELAR O ÚLTIMO CUPOM EMITIDO"), QStringLiteral("F9")},
          {QStringLiteral("ESC - RETORNAR"), QStringLiteral("ESC")}},
         QPoint(200, 80)},
        {"fechamento", [&] { return std::make_unique<TFrmMenuCaixa>(dm); },
         {{QStringLiteral("F2  - FECHAR A SESSÃO SEM EMITIR REDUÇÃO Z"), QStringLiteral("F2")},
          {QStringLiteral("F5  - FECHAR A SESSÃO E EMITIR A REDUÇÃO Z"), QStringLiteral("F5")},
          {QStringLiteral("ESC - RETORNAR"), QStringLiteral("ESC")}},
         QPoint(200, 150)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const std::unique_ptr<MenuDeTeclas> menu = c.cria();
        // The whole list is compared at once, so a row added, dropped or moved in a menu fails
        // here. The order matters to other tests too, which count arrow presses between rows.
        EXPECT_EQ(linhasDoMenu(*menu), c.linhas);
        EXPECT_EQ(menu->pos(), c.lugar);
        // A new menu starts with its first row highlighted, which is F2 in all three cases, so
        // ENTER pressed at once would act as F2.
        EXPECT_EQ(menu->teclaSelecionada(), c.linhas.front().second);

        // The caption only, 379 pixels wide, whole rows, read-only.
        QTableView &grade = *menu->DBGMenu;
        EXPECT_FALSE(grade.isColumnHidden(0));
        // The key column stays in the model, where linhasDoMenu reads it, and is hidden from the
        // grid alone.
        EXPECT_TRUE(grade.isColumnHidden(1));
        EXPECT_EQ(grade.columnWidth(0), 379);
        EXPECT_EQ(grade.selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(grade.editTriggers(), QAbstractItemView::NoEditTriggers);
        // Bold white on teal; the highlighted row black on white.
        EXPECT_TRUE(grade.font().bold());
        const QPalette &cores = grade.palette();
        // Qt paints with the Inactive group when the window loses the focus. Both groups are
        // checked so that the menu keeps its colours while another form is in front of it.
        for (QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_EQ(cores.color(grupo, QPalette::Base), QColor(0, 128, 128));
            EXPECT_EQ(cores.color(grupo, QPalette::Text), QColor(Qt::white));
            EXPECT_EQ(cores.color(grupo, QPalette::Highlight), QColor(Qt::white));
            EXPECT_EQ(cores.color(grupo, QPalette::HighlightedText), QColor(Qt::black));
        }
    }
}

// One menu is driven from start to end, and each part begins on the row where the previous one
// left the highlight. Adding a key press in the middle shifts the arrow counts that come after it.
TEST_F(TelaDoCaixa, CashierMenuKeysActDirectlyAndEnterOrADoubleClickActAsTheHighlightedRow)
{
    abreTela();
    // It becomes true at the very end of the callback, so the check after abreMenu also fails when
    // the callback never ran or the menu closed with another result.
    bool fechado = false;
    abreMenu([&](TFrmMenu &menu) {
        test::pressKey(menu, Qt::Key_F6);
        EXPECT_EQ(menu.teclaSelecionada(), QStringLiteral("F6")); // the key's row is highlighted
        test::pressKey(menu, Qt::Key_F7);
        test::pressKey(menu, Qt::Key_F3);
        // Keys with no row in the menu must do nothing. The list below holds three texts, from F6,
        // F7 and F3, so a reaction to one of these four would show up as an extra entry. They come
        // after F3 and must not move the highlight from its row either.
        for (Qt::Key semLinha : {Qt::Key_F1, Qt::Key_F10, Qt::Key_F12, Qt::Key_A})
            test::pressKey(menu, semLinha);
        EXPECT_EQ(textos(), (QStringList{NaoDisponivelNeste, NaoDisponivelNeste, RotinaNaoDisponivel}));

        // From the F3 row down to F7 with the arrows, then ENTER.
        mensagens.asked.clear();
        // F3 is row 1 and F7 is row 5, so four steps down lead from one to the other.
        for (int i = 0; i < 4; ++i)
            test::pressKey(menu, Qt::Key_Down);
        EXPECT_EQ(menu.teclaSelecionada(), QStringLiteral("F7"));
        test::pressKey(menu, Qt::Key_Return);
        EXPECT_EQ(textos(), QStringList{NaoDisponivelNeste});
        // Back from row 5 to row 1. The messages are not cleared from here on, so each later list
        // is the earlier one with one more text at its end.
        for (int i = 0; i < 4; ++i)
            test::pressKey(menu, Qt::Key_Up);
        EXPECT_EQ(menu.teclaSelecionada(), QStringLiteral("F3"));
        // Key_Enter is the key of the numeric pad and Key_Return the one of the main keyboard; the
        // menu has to take both.
        test::pressKey(menu, Qt::Key_Enter);
        EXPECT_EQ(textos(), (QStringList{NaoDisponivelNeste, RotinaNaoDisponivel}));

        // A double click on a row.
        QTableView &grade = *menu.DBGMenu;
        // Row 4 is F6. visualRect answers in viewport coordinates, which is why the mouse events
        // below are sent to the viewport and not to the grid itself.
        const QPoint linhaF6 = grade.visualRect(menu.TBMenu->index(4, 0)).center();
        // The single click comes first, as with a real mouse. The list checked below grows by one
        // text in all, so a single click must not run the row's action.
        QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, linhaF6);
        QTest::mouseDClick(grade.viewport(), Qt::LeftButton, {}, linhaF6);
        EXPECT_EQ(textos(), (QStringList{NaoDisponivelNeste, RotinaNaoDisponivel, NaoDisponivelNeste}));
        EXPECT_TRUE(menu.isVisible());

        // ESC's row and ENTER close it.
        for (int i = 0; i < 5; ++i)
            test::pressKey(menu, Qt::Key_Down);
        // The double click left the highlight on row 4, and five steps down reach row 9, the last
        // one.
        EXPECT_EQ(menu.teclaSelecionada(), QStringLiteral("ESC"));
        test::pressKey(menu, Qt::Key_Return);
        fechado = !menu.isVisible() && menu.result() == int(ModalResult::Cancel);
    });
    EXPECT_TRUE(fechado);
    EXPECT_TRUE(pdv->isVisible());
    EXPECT_TRUE(pdv->Panel13->isVisible());
}

// Off-line, F3 gives the off-line panel in place of its usual message box, and F8 is refused
// before any password is asked.
TEST_F(TelaDoCaixa, OfflineModeRefusesTheQueriesAndTheClosingReport)
{
    abreTela();
    // Set after the screen is open, so the start itself runs on-line, and set back before the
    // checks so that the rest of the fixture works on-line again.
    dm.ModoOffline = true;
    abreMenu([&](TFrmMenu &menu) {
        test::pressKey(menu, Qt::Key_F3);
        test::pressKey(menu, Qt::Key_F8);
        test::pressKey(menu, Qt::Key_Escape);
    });
    dm.ModoOffline = false;
    EXPECT_EQ(paineis, (QStringList{Offline, Offline}));
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_EQ(senhas.size(), 1u); // the operator's at the start only
}

// A form registered as the till closing report while the test runs; the
// program's own comes back after it, for the tests that follow in the process.
class RelatorioDeTeste
{
public:
    // The factory in use is read in the initialiser list, before the body replaces it. The other
    // order would save the test's own factory and lose the program's.
    RelatorioDeTeste()
        : anterior_(RegistroFormularios::fabrica(QStringLiteral("TFechaCaixa")))
    {
        RegistroFormularios::registra(QStringLiteral("TFechaCaixa"), [](QWidget *dono) -> QWidget * {
            // A plain QDialog, so its handler in formularios is keyed "QDialog" and not
            // "TFechaCaixa"; the object name is what tells the handler that this is the report.
            auto *relatorio = new QDialog(dono);
            relatorio->setObjectName(QStringLiteral("FechaCaixa"));
            return relatorio;
        });
    }
    // Puts back what the constructor found. An empty factory means that nothing was registered
    // under the name, and then the entry is removed instead of being filled with an empty one.
    ~RelatorioDeTeste()
    {
        if (anterior_)
            RegistroFormularios::registra(QStringLiteral("TFechaCaixa"), anterior_);
        else
            RegistroFormularios::retira(QStringLiteral("TFechaCaixa"));
    }

private:
    RegistroFormularios::Fabrica anterior_;
};

// PEDIRSENHACAIXA decides whether F8 asks for the password, and null counts as "N". A wrong
// password shows a panel and opens no report, and the menu stays open in all four cases.
TEST_F(TelaDoCaixa, F8OpensTheClosingReportAfterTheManagerPasswordWhenTheCompanyAsksForIt)
{
    abreTela();
    struct Caso
    {
        const char *nome;
        const char *pedeSenha;
        bool senhaCerta;
        bool relatorio;
    };
    const Caso casos[] = {
        {"sem senha", "N", false, true},
        {"senha nula", nullptr, false, true},
        {"senha certa", "Y", true, true},
        {"senha errada", "Y", false, false},
    };
    int abertosRelatorio = 0;
    // The handler counts the openings and ends the report by itself; the count is compared with
    // the case once the menu has closed.
    formularios[QStringLiteral("QDialog")] = [&](QDialog &form) {
        EXPECT_EQ(form.objectName(), QStringLiteral("FechaCaixa"));
        ++abertosRelatorio;
        endModal(form, ModalResult::Cancel);
    };
    // It has to live through the whole loop, since every case may open the report through the
    // registry.
    const RelatorioDeTeste relatorio;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        senhas.clear();
        paineis.clear();
        abertosRelatorio = 0;
        // The password typed in the test does not change; the stored hash does. With "Y" and
        // senhaCerta false all three conditions fail and the hash of "Outra" is stored, so the
        // typed password is wrong. The null test comes before the dereference and must stay there,
        // because the second case has no text at all.
        db.execute(QStringLiteral("UPDATE PADRAO SET PEDIRSENHACAIXA = ?, SENHAGERENTE = ?"),
                   {c.pedeSenha ? fb::Value(QString::fromLatin1(c.pedeSenha)) : fb::Value(),
                    hashPassword(c.senhaCerta || !c.pedeSenha || *c.pedeSenha == 'N' ? QStringLiteral("Gerente1")
                                                                                     : QStringLiteral("Outra"))});
        abreMenu([&](TFrmMenu &menu) {
            test::pressKey(menu, Qt::Key_F8);
            EXPECT_TRUE(menu.isVisible());
            test::pressKey(menu, Qt::Key_Escape);
        });
        const bool pede = c.pedeSenha && *c.pedeSenha == 'Y';
        // A wrong password still counts as asked: the last case expects one entry in senhas and no
        // report.
        EXPECT_EQ(senhas.size(), pede ? 1u : 0u);
        EXPECT_EQ(abertosRelatorio, c.relatorio ? 1 : 0);
        EXPECT_EQ(paineis, c.relatorio ? QStringList() : QStringList{QStringLiteral("Senha Incorreta!!!")});
    }
    EXPECT_TRUE(mensagens.asked.empty());
}

// Uses the program's own report, so it depends on RelatorioDeTeste having restored the registry if
// the previous test ran in the same process.
TEST_F(TelaDoCaixa, F8OpensTheClosingReportOfTheSessionUsersSessions)
{
    // A second user with a session on another till, inserted without a closing time. It is there
    // to be left out: the combo box must list the session of the user who is logged in and nothing
    // else.
    db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, PDV) VALUES (502, 'ANA CAIXA', 'Y')"));
    db.execute(QStringLiteral("INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, ABERTURA, TROCOINICIAL, OPERADOR) "
                              "VALUES (?, 2, ?, 30, 502)"),
               {std::int64_t(OutroCaixa), QDateTime(QDate(2024, 5, 10), QTime(9, 0))});
    abreTela();
    QStringList sessoes;
    QString operador;
    formularios[QStringLiteral("TFechaCaixa")] = [&](QDialog &form) {
        // The handler is registered under this class name, which is what the cast relies on.
        auto &fechamento = static_cast<TFechaCaixa &>(form);
        operador = fechamento.LblOperador->text();
        for (int i = 0; i < fechamento.CBSessao->count(); ++i)
            sessoes << fechamento.CBSessao->itemText(i);
        test::pressKey(form, Qt::Key_Escape);
    };
    abreMenu([&](TFrmMenu &menu) {
        test::pressKey(menu, Qt::Key_F8);
        EXPECT_TRUE(menu.isVisible());
        test::pressKey(menu, Qt::Key_Escape);
    });
    // The forms are listed in the order they opened, so this also shows that no other form came
    // between the menu and the report.
    EXPECT_EQ(abertos, (QStringList{QStringLiteral("TFrmMenu"), QStringLiteral("TFechaCaixa")}));
    EXPECT_EQ(operador, QStringLiteral("BRUNO CAIXA"));
    EXPECT_EQ(sessoes, QStringList{QStringLiteral("BRUNO CAIXA - CAIXA ATUAL ABERTO")});
    EXPECT_TRUE(mensagens.asked.empty());
}

TEST_F(TelaDoCaixa, ManagerMenuAfterTheManagerPassword)
{
    abreTela();
    // Starts with the value that must not be found, so the check fails if the manager menu never
    // opens and the handler never runs.
    bool avisoDuranteMenu = true;
    formularios[QStringLiteral("TFrmMenuGerencia")] = [&](QDialog &form) {
        // The low paper warning is off while the manager menu is open and on again once it has
        // closed. It is read inside the handler because afterwards the difference is gone.
        avisoDuranteMenu = dm.AvisoPoucoPapel;
        test::pressKey(form, Qt::Key_F5);
        test::pressKey(form, Qt::Key_F9);
        test::pressKey(form, Qt::Key_F2); // the terminal settings
        EXPECT_TRUE(form.isVisible());
        test::pressKey(form, Qt::Key_Escape);
    };
    formularios[QStringLiteral("TParametrosGerais")] = [](QDialog &form) { test::pressKey(form, Qt::Key_Escape); };
    abreMenu([&](TFrmMenu &menu) {
        test::pressKey(menu, Qt::Key_F2);
        EXPECT_TRUE(menu.isVisible());
        test::pressKey(menu, Qt::Key_Escape);
    });
    // The operator's password belongs to the opening of the screen and the manager's to F2; the
    // keys inside the manager menu ask for no further one.
    EXPECT_EQ(senhas, (std::vector<TSenhaGerente::Modo>{TSenhaGerente::Modo::Operador, TSenhaGerente::Modo::Gerente}));
    EXPECT_EQ(abertos, (QStringList{QStringLiteral("TFrmMenu"), QStringLiteral("TFrmMenuGerencia"),
                                    QStringLiteral("TParametrosGerais")}));
    // One text for F5 and one for F9. F2 opens the settings form and shows no message.
    EXPECT_EQ(textos(), (QStringList{NaoDisponivelNeste, NaoDisponivelNeste}));
    EXPECT_FALSE(avisoDuranteMenu);
    EXPECT_TRUE(dm.AvisoPoucoPapel);

    // A wrong password opens nothing.
    abertos.clear();
    // Changes the stored hash, so the password that passed above is now refused.
    db.execute(QStringLiteral("UPDATE PADRAO SET SENHAGERENTE = ?"), {hashPassword(QStringLiteral("Outra"))});
    abreMenu([&](TFrmMenu &menu) {
        test::pressKey(menu, Qt::Key_F2);
        test::pressKey(menu, Qt::Key_Escape);
    });
    EXPECT_EQ(abertos, QStringList{QStringLiteral("TFrmMenu")});
    // paineis was not cleared since the start, so a single entry also proves that the first half
    // of the test showed no panel.
    EXPECT_EQ(paineis, QStringList{QStringLiteral("Senha Incorreta!!!")});
}

// The path is F9 in the cashier menu, F2 in the closing menu and a yes to the question. Both menus
// then close with Ok and the sale screen closes behind them, so no ESC is pressed here.
TEST_F(TelaDoCaixa, ClosingTheSessionSetsItsClosingAndEndsTheProgram)
{
    const QDateTime agora(QDate(2024, 5, 20), QTime(22, 10, 5));
    // The clock stands still for the whole test, which lets the stored closing time be compared
    // exactly, down to the second.
    const Clock::Fixed relogio(agora);
    abreTela();
    bool avisoDuranteMenu = true;
    bool menuCaixaFechado = false;
    formularios[QStringLiteral("TFrmMenuCaixa")] = [&](QDialog &form) {
        avisoDuranteMenu = dm.AvisoPoucoPapel;
        test::pressKey(form, Qt::Key_F5);
        // F5 shows its message and leaves the closing menu usable, since the F2 that follows still
        // works.
        EXPECT_EQ(textos(), QStringList{NaoDisponivelNeste});
        test::pressKey(form, Qt::Key_F2);
        menuCaixaFechado = !form.isVisible() && form.result() == int(ModalResult::Ok);
    };
    bool menuFechado = false;
    abreMenu([&](TFrmMenu &menu) {
        test::pressKey(menu, Qt::Key_F9);
        menuFechado = !menu.isVisible() && menu.result() == int(ModalResult::Ok);
    });
    EXPECT_TRUE(menuCaixaFechado);
    EXPECT_TRUE(menuFechado);
    // Entry 0 is the message of F5 and entry 1 the question of F2. The assertion stops the test
    // before entry 1 is read from a shorter list.
    ASSERT_EQ(mensagens.asked.size(), 2u);
    EXPECT_EQ(mensagens.asked[1].kind, MessageKind::Question);
    EXPECT_EQ(mensagens.asked[1].text, QStringLiteral("Confirma o fechamento da sessão?"));
    EXPECT_FALSE(avisoDuranteMenu);
    EXPECT_TRUE(dm.AvisoPoucoPapel);

    const std::vector<fb::Row> sessoes = db.query(QStringLiteral("SELECT FECHAMENTO FROM SESSAOCAIXA"));
    ASSERT_EQ(sessoes.size(), 1u);
    EXPECT_EQ(fb::toDateTime(sessoes.front()[QStringLiteral("FECHAMENTO")]), agora);
    // The session in memory must be gone along with the closing of the row, not just the row
    // changed in the database.
    EXPECT_TRUE(dm.TBSessaoCaixa.vazia());
    // The sale screen closed through its idle panel: the program ends.
    EXPECT_FALSE(pdv->isVisible());
    // isVisible would be false for any child of a closed window. isHidden tells whether the panel
    // itself was hidden, so it can still show that the screen was in its idle state when it
    // closed.
    EXPECT_FALSE(pdv->Panel13->isHidden());
}

// Two rounds through the same menus: the first stops at the answer No, the second at the pre-sale
// check. After both, the row must still have no closing time.
TEST_F(TelaDoCaixa, NoToTheClosingOrThePreSaleModuleLeaveTheSessionOpen)
{
    abreTela();
    test::MessageRecorder recusa({ModalResult::No});
    // While this object lives, message boxes are answered with No and recorded in recusa, not in
    // mensagens. It has to be created after abreTela and outlive the menu below.
    DialogHost::ScopedAnswers respostasNao(recusa.answerer(), driver());
    int vezes = 0;
    formularios[QStringLiteral("TFrmMenuCaixa")] = [&](QDialog &form) {
        ++vezes;
        test::pressKey(form, Qt::Key_F2);
        EXPECT_TRUE(form.isVisible());
        test::pressKey(form, Qt::Key_Escape);
    };
    abreMenu([&](TFrmMenu &menu) {
        test::pressKey(menu, Qt::Key_F9);
        EXPECT_TRUE(menu.isVisible());
        // In the pre-sale module the session cannot be closed here.
        pdv->LBLModulo->setProperty("Tag", 1);
        // The closing menu opens in this round too, which makes vezes 2, but a panel takes the
        // place of the question. That is why recusa holds one question and not two.
        test::pressKey(menu, Qt::Key_F9);
        pdv->LBLModulo->setProperty("Tag", 0);
        EXPECT_TRUE(menu.isVisible());
        test::pressKey(menu, Qt::Key_Escape);
    });
    EXPECT_EQ(vezes, 2);
    ASSERT_EQ(recusa.asked.size(), 1u);
    EXPECT_EQ(recusa.asked.front().text, QStringLiteral("Confirma o fechamento da sessão?"));
    EXPECT_EQ(paineis, QStringList{QStringLiteral("Operação não disponível no Módulo de Pré-Venda!!!")});
    EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) AS N FROM SESSAOCAIXA WHERE FECHAMENTO IS NULL")), 1);
    EXPECT_TRUE(pdv->isVisible());
}

// A fiscal printer that keeps what it was asked.
class ImpressoraGravada final : public test::ImpressoraFiscalFalsa
{
public:
    // The state it reports until a command is taken; `aceita` commands are
    // taken before it refuses the others, and a taken one leaves it free.
    ImpressoraGravada(EstadoECF estado, int aceita) : estado_(estado), aceita_(aceita) {}

    // Keeps F11 on the path of a printer that is not active; the fake with an active printer is
    // tested further down.
    bool ativa() const override { return false; }
    EstadoECF estado() const override
    {
        // Reading the state is recorded as well, so the tests can check that it is read again
        // between the commands. The method is const, hence the mutable list.
        chamadas << QStringLiteral("estado");
        return estado_;
    }
    void FechaNaoFiscal(const QString &) override { comando(QStringLiteral("FechaNaoFiscal")); }
    void CancelaNaoFiscal() override { comando(QStringLiteral("CancelaNaoFiscal")); }
    void FechaRelatorio() override { comando(QStringLiteral("FechaRelatorio")); }

    mutable QStringList chamadas;

private:
    void comando(const QString &nome)
    {
        // Recorded before the refusal, so a refused command shows in the list like a taken one.
        chamadas << nome;
        // The old value is compared and then lowered. With 1 the first command is taken and the
        // second throws; with 0 the first one throws already. A refused command leaves the state
        // as it was.
        if (aceita_-- <= 0)
            throw std::runtime_error("recusado");
        estado_ = EstadoECF::Livre;
    }

    EstadoECF estado_;
    int aceita_;
};

TEST_F(TelaDoCaixa, F11EndsADocumentLeftOpenAndWithTheInactivePrinterReturnsSilently)
{
    abreTela();
    struct Caso
    {
        const char *nome;
        EstadoECF estado;
        int aceita;
        QStringList chamadas;
    };
    // With the inactive printer each command is refused and the state stays the same, so the next
    // is tried, up to the third, after which the state is not read again. With the open receipt
    // the first command is taken, the second reading gives Livre and the repair ends there. A free
    // printer gets one reading and no command.
    const Caso casos[] = {
        {"inativa", EstadoECF::NaoInicializada, 0,
         {QStringLiteral("estado"), QStringLiteral("FechaNaoFiscal"), QStringLiteral("estado"),
          QStringLiteral("CancelaNaoFiscal"), QStringLiteral("estado"), QStringLiteral("FechaRelatorio")}},
        {"comprovante aberto", EstadoECF::NaoFiscal, 1,
         {QStringLiteral("estado"), QStringLiteral("FechaNaoFiscal"), QStringLiteral("estado")}},
        {"livre", EstadoECF::Livre, 0, {QStringLiteral("estado")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        auto impressora = std::make_unique<ImpressoraGravada>(c.estado, c.aceita);
        // Taken before the move, since the pointer is empty afterwards. It stays valid while
        // dm.ECF owns the printer, so the calls must be checked before the next round replaces it.
        ImpressoraGravada &gravada = *impressora;
        dm.ECF = std::move(impressora);
        bool aguardeAberto = true;
        abreMenu([&](TFrmMenu &menu) {
            test::pressKey(menu, Qt::Key_F11);
            // The waiting form must be gone by the time the key press returns, even when every
            // command threw.
            aguardeAberto = TFrmMensagem::aberta() != nullptr;
            EXPECT_TRUE(menu.isVisible());
            test::pressKey(menu, Qt::Key_Escape);
        });
        EXPECT_EQ(gravada.chamadas, c.chamadas);
        EXPECT_FALSE(aguardeAberto);
    }
    // The printer of this build.
    dm.ECF = std::make_unique<ImpressoraFiscalInativa>();
    abreMenu([&](TFrmMenu &menu) {
        test::pressKey(menu, Qt::Key_F11);
        test::pressKey(menu, Qt::Key_Escape);
    });
    // The exceptions of the refused commands must not reach the operator, neither as a message box
    // nor as a panel.
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_TRUE(paineis.isEmpty());
}

} // namespace

namespace {

// F11 with an active printer (the fake), as a fiscal build would have it.
TEST_F(TelaDoCaixa, F11RepairsAnActivePrinterByItsState)
{
    abreTela();
    struct Caso
    {
        const char *nome;
        // Brings the fake into the state of the case, mostly through its own commands, before the
        // program gets it.
        std::function<void(test::ImpressoraFiscalFalsa &)> prepara;
        QStringList comandos;
        QStringList paineis;
        bool cancelado; // a CUPONSCANCELADOS row of the coupon
    };
    const QString bloqueada = QStringLiteral("ECF se encontra bloqueado até às 00:00Hs!!!");
    // The non-fiscal receipt is cancelled here, while the inactive printer above is first asked to
    // close it. The blocked printer gets all three closing commands in turn, and the panel tells
    // the operator that it is still blocked.
    const Caso casos[] = {
        {"venda", [](test::ImpressoraFiscalFalsa &e) { e.AbreCupom(); }, {QStringLiteral("CancelaCupom")}, {}, true},
        {"pagamento",
         [](test::ImpressoraFiscalFalsa &e) {
             e.AbreCupom();
             e.SubtotalizaCupom(Money(), {});
         },
         {QStringLiteral("CancelaCupom")}, {}, true},
        {"relatório", [](test::ImpressoraFiscalFalsa &e) { e.AbreRelatorioGerencial(1); },
         {QStringLiteral("FechaRelatorio")}, {}, false},
        {"bloqueada", [](test::ImpressoraFiscalFalsa &e) { e.estadoAtual = EstadoECF::Bloqueada; },
         {QStringLiteral("FechaNaoFiscal"), QStringLiteral("CancelaNaoFiscal"), QStringLiteral("FechaRelatorio")},
         {bloqueada}, false},
        {"leitura X", [](test::ImpressoraFiscalFalsa &e) { e.estadoAtual = EstadoECF::RequerX; },
         {QStringLiteral("LeituraX")}, {}, false},
        {"não fiscal", [](test::ImpressoraFiscalFalsa &e) { e.AbreNaoFiscal({}); },
         {QStringLiteral("CancelaNaoFiscal")}, {}, false},
        {"livre", [](test::ImpressoraFiscalFalsa &) {}, {}, {}, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Removes the row left by the sale and payment cases, so that the count below belongs to
        // the current case alone.
        db.execute(QStringLiteral("DELETE FROM CUPONSCANCELADOS"));
        paineis.clear();
        pos::QuadroVenda quadro(pasta.path());
        // The customer of the sale in progress. A cancelled coupon must copy it to its row and
        // then clear it; any other repair must leave it as it is.
        quadro.grava(pos::QuadroVenda::DocCliente, QStringLiteral("123.456.789-09"));
        quadro.grava(pos::QuadroVenda::NomeCliente, QStringLiteral("MARIA"));
        auto impressora = std::make_unique<test::ImpressoraFiscalFalsa>();
        test::ImpressoraFiscalFalsa &ecf = *impressora;
        ecf.coo = 300;
        ecf.ccf = 41;
        c.prepara(ecf);
        // Drops the commands that prepared the state, so the list holds what F11 sent and nothing
        // else.
        ecf.comandos.clear();
        dm.DefineECF(std::move(impressora));
        dm.NumeroSerieECF = ecf.serie;
        abreMenu([&](TFrmMenu &menu) {
            test::pressKey(menu, Qt::Key_F11);
            EXPECT_TRUE(menu.isVisible());
            test::pressKey(menu, Qt::Key_Escape);
        });
        EXPECT_EQ(ecf.comandos, c.comandos);
        EXPECT_EQ(paineis, c.paineis);
        EXPECT_EQ(TFrmMensagem::aberta(), nullptr);
        const std::vector<fb::Row> cancelados = db.query(QStringLiteral(
            "SELECT CAIXA, TIPO, DOCCLIENTE, NOMECLIENTE, NUMEROSERIE, NUMEROCOO, ITEM, CONTADOR FROM CUPONSCANCELADOS"));
        // Stops the test before front() is called on an empty result.
        ASSERT_EQ(cancelados.size(), c.cancelado ? 1u : 0u);
        if (c.cancelado) {
            const fb::Row &l = cancelados.front();
            // The coupon's COO: the printer's, less the cancellation's own.
            EXPECT_EQ(l.integer(QStringLiteral("NUMEROCOO")), 301);
            // Traced: the counter starts at 300, the coupon takes 301 and its cancellation 302.
            // The row must name the coupon, so it holds 302 - 1 = 301.
            EXPECT_EQ(ecf.coo, 302);
            EXPECT_EQ(l.integer(QStringLiteral("CAIXA")), Caixa);
            EXPECT_EQ(l.integer(QStringLiteral("TIPO")), 1);
            // Written as 123.456.789-09 and stored without the punctuation.
            EXPECT_EQ(l.string(QStringLiteral("DOCCLIENTE")), QStringLiteral("12345678909"));
            EXPECT_EQ(l.string(QStringLiteral("NOMECLIENTE")), QStringLiteral("MARIA"));
            EXPECT_EQ(l.string(QStringLiteral("NUMEROSERIE")), ecf.serie);
            EXPECT_EQ(l.integer(QStringLiteral("ITEM")), 0);
            // The coupon counter was 41 before the sale, so this coupon is number 42.
            EXPECT_EQ(l.integer(QStringLiteral("CONTADOR")), 42);
            EXPECT_EQ(quadro.le(pos::QuadroVenda::DocCliente), QString());
        } else {
            EXPECT_EQ(quadro.le(pos::QuadroVenda::DocCliente), QStringLiteral("123.456.789-09"));
        }
    }
}

} // namespace
