// The terminal's work rows that the paper invoice form and the NF-e entry
// form share: each asks, naming what would be lost, before it discards what
// the other left; "Não" leaves every row as it was.

#include "tests/backoffice/nfe/CadastraNFeTest.h"

#include "backoffice/nfe/FormulariosNFe.h"
#include "backoffice/nfe/TFrmSelecionaNFE.h"
#include "backoffice/notasfiscais/FormulariosNotasFiscais.h"
#include "backoffice/notasfiscais/TFrmCadastraNota.h"
#include "common/janelas/ChamaFormulario.h"

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::TFrmCadastraNFE;

namespace {

// Opens the two invoice forms by class name over the same work rows of till 1 and compares those
// rows before and after. AUXDADOSNOTA holds the header and AUXCADASTRANOTA the items;
// linhasTrabalho turns both into text, and chama opens a form, answers its boxes, closes it and
// reports what was shown. In the tests the No case comes first, since its rows must survive for
// the Yes case, which discards them. SetUp registers the forms of both areas, because chama asks
// for them by name alone.
class TrabalhoTerminalTest : public LojaNFe
{
protected:
    void SetUp() override
    {
        LojaNFe::SetUp();
        retaguarda::registraFormulariosNFe();
        retaguarda::registraFormulariosNotasFiscais();
    }

    // Every work row of the terminal, as text, to compare before and after.
    QStringList linhasTrabalho()
    {
        // Header lines come before item lines, each group ordered by ITEM, so two lists are equal
        // only when the selected columns are. ITEM is dereferenced and so must not be null. The
        // texts go in by one call of arg with several arguments, which replaces in a single pass,
        // so a percent sign in a name is left alone.
        QStringList linhas;
        for (const fb::Row &r : db.query(QStringLiteral("SELECT ITEM, NUMERONOTAFISCAL, NOME, TOTALGERALNOTA "
                                                        "FROM AUXDADOSNOTA WHERE CAIXA = 1 ORDER BY ITEM")))
            linhas << QStringLiteral("cabeçalho %1 %2 %3 %4")
                          .arg(*r.integer(QStringLiteral("ITEM")))
                          .arg(r.string(QStringLiteral("NUMERONOTAFISCAL")), r.string(QStringLiteral("NOME")),
                               r.string(QStringLiteral("TOTALGERALNOTA")));
        for (const fb::Row &r : db.query(QStringLiteral("SELECT ITEM, CODIGOPRODUTO, QUANTIDADE, TOTAL "
                                                        "FROM AUXCADASTRANOTA WHERE CAIXA = 1 ORDER BY ITEM")))
            linhas << QStringLiteral("item %1 %2 %3 %4")
                          .arg(*r.integer(QStringLiteral("ITEM")))
                          .arg(r.string(QStringLiteral("CODIGOPRODUTO")), r.string(QStringLiteral("QUANTIDADE")),
                               r.string(QStringLiteral("TOTAL")));
        return linhas;
    }

    // The main window's opening of the form by its class, the question
    // answered; the boxes shown and the windows that opened.
    struct Abertura
    {
        QStringList mensagens;
        QStringList janelas;
    };
    Abertura chama(const QString &classe, ModalResult resposta,
                   const std::function<void(QDialog &)> &naJanela = {})
    {
        Abertura abertura;
        // The recorder holds one answer, meant for the question. The NF-e form's notice that
        // follows a Yes needs no answer of its own in this list.
        MessageRecorder avisos({resposta});
        DialogHost::ScopedAnswers ativas(avisos.answerer(), [&](QDialog &janela) {
            abertura.janelas << RegistroFormularios::nomeDaClasse(*janela.metaObject());
            if (naJanela)
                naJanela(janela);
            // The form runs modal, so ChamaFormulario would not return if the window were left
            // open; naJanela has to look at it before this.
            janela.reject();
        });
        ChamaFormulario(classe, ModoFormulario::Modal);
        // The closed window is destroyed before the caller reads the rows or opens the next form.
        deletePendingWindows();
        abertura.mensagens = avisos.texts();
        return abertura;
    }
};

// A paper invoice typed at the terminal (its header row and two items): the
// NF-e form asks, naming it, before it discards it.
TEST_F(TrabalhoTerminalTest, APaperInvoiceInProgressBringsTheQuestionHereAndNoLeavesItsRows)
{
    db.execute(QStringLiteral("INSERT INTO AUXDADOSNOTA (CAIXA, ITEM, DATA, DATAEMISSAO, CPFCNPJ, ESTADO, NOME, "
                              "CONFIGURACAONOTA, MODELONOTAFISCAL, SERIENOTAFISCAL, NUMERONOTAFISCAL, "
                              "TOTALPRODUTOSNOTA, TOTALGERALNOTA) VALUES (1, 1, CURRENT_DATE, CURRENT_DATE, "
                              "'04.252.011/0001-10', 'PR', 'DISTRIBUIDORA PARANA', 1, '55', '1', 123, 13, 13)"));
    // GEN_AUXCADASTRANOTA_ID numbers the items, and linhasTrabalho sorts by that number, so the
    // two rows keep this order in the list.
    for (const char *codigo : {Isenta, NaoTributada})
        db.execute(QStringLiteral("INSERT INTO AUXCADASTRANOTA (CAIXA, ITEM, CODIGOPRODUTO, PRODUTO, QUANTIDADE, "
                                  "FRACIONAMENTO, VALORUNITARIO, SUBTOTAL, DESCONTO, TOTAL, IDENTIFICADO, CHECADO) "
                                  "VALUES (1, GEN_ID(GEN_AUXCADASTRANOTA_ID, 1), ?, 'PRODUTO', 1, 1, 6.5, 6.5, 0, "
                                  "6.5, 'SIM', 'OK')"),
                   {QString::fromLatin1(codigo)});
    const QStringList antes = linhasTrabalho();
    // One header and two items. Without this check an empty list before and after would pass as
    // unchanged.
    ASSERT_EQ(antes.size(), 3);
    const QString pergunta =
        QStringLiteral("A nota fiscal nº 123 de DISTRIBUIDORA PARANA, com 2 itens, está em digitação no Cadastro de "
                       "Notas Fiscais deste computador. Para cadastrar a Nota Fiscal Eletrônica ela será descartada. "
                       "Deseja descartá-la?");

    Abertura nao = chama(QStringLiteral("TFrmCadastraNFE"), ModalResult::No);
    EXPECT_EQ(nao.mensagens, QStringList{pergunta});
    // No window reaches the handler after a No, so the form did not open at all.
    EXPECT_TRUE(nao.janelas.isEmpty());
    EXPECT_EQ(linhasTrabalho(), antes);

    Abertura sim = chama(QStringLiteral("TFrmCadastraNFE"), ModalResult::Yes);
    // After a Yes the form goes on to its usual opening notice, and the old rows are gone although
    // nothing was typed in it.
    EXPECT_EQ(sim.mensagens, (QStringList{pergunta, TFrmCadastraNFE::AvisoHomologacao}));
    EXPECT_EQ(sim.janelas, QStringList{QStringLiteral("TFrmCadastraNFE")});
    EXPECT_TRUE(linhasTrabalho().isEmpty());
}

// An NF-e left half typed (its items, no header row) comes back in the NF-e
// form without a question; the paper form asks before it deletes them.
TEST_F(TrabalhoTerminalTest, AnNFeInProgressComesBackHereAndOpenedInThePaperFormBringsTheQuestion)
{
    ASSERT_EQ(abre(), QStringList{TFrmCadastraNFE::AvisoHomologacao});
    ASSERT_EQ(lanca(Isenta), QStringList{});
    ASSERT_EQ(lanca(NaoTributada, QStringLiteral("2")), QStringList{});
    // Deleting the form without registering leaves its items in the work table, with no header
    // row: two lines and not three.
    delete form.data();
    const QStringList antes = linhasTrabalho();
    ASSERT_EQ(antes.size(), 2);

    Abertura nfe = chama(QStringLiteral("TFrmCadastraNFE"), ModalResult::Yes, [](QDialog &janela) {
        // The cast to a reference throws if another class of window opened, instead of going on
        // with a null pointer.
        auto &nota = dynamic_cast<TFrmCadastraNFE &>(janela);
        EXPECT_EQ(nota.TBAuxCadNota.quantidade(), 2);
        // 800 centavos from each item, so both were read back into the total.
        EXPECT_EQ(nota.HHFTotalProdutos->value(), centavosNFe(800 + 800));
    });
    // Only the notice appears: the form's own items are no reason to ask.
    EXPECT_EQ(nfe.mensagens, QStringList{TFrmCadastraNFE::AvisoHomologacao});
    EXPECT_EQ(linhasTrabalho(), antes);

    const QString pergunta = QStringLiteral(
        "Este computador tem 2 itens lançados fora do Cadastro de Notas Fiscais (uma Nota Fiscal Eletrônica em "
        "digitação ou um XML importado e não cadastrado). Para abrir o Cadastro de Notas Fiscais eles serão "
        "excluídos. Deseja excluí-los?");
    Abertura nao = chama(QStringLiteral("TFrmCadastraNota"), ModalResult::No);
    EXPECT_EQ(nao.mensagens, QStringList{pergunta});
    EXPECT_TRUE(nao.janelas.isEmpty());
    EXPECT_EQ(linhasTrabalho(), antes);

    Abertura sim = chama(QStringLiteral("TFrmCadastraNota"), ModalResult::Yes);
    // The paper form has no notice of its own, so the question stands alone after a Yes as well.
    EXPECT_EQ(sim.mensagens, QStringList{pergunta});
    EXPECT_EQ(sim.janelas, QStringList{QStringLiteral("TFrmCadastraNota")});
    EXPECT_TRUE(linhasTrabalho().isEmpty());
}

// Loading a generated NF-e over an item being typed asks first: "Não" keeps
// the item and the new invoice.
TEST_F(TrabalhoTerminalTest, LoadingANoteOverItemsInProgressAsksFirst)
{
    ASSERT_EQ(abre(), QStringList{TFrmCadastraNFE::AvisoHomologacao});
    ASSERT_EQ(lanca(Integral, QStringLiteral("2")), QStringList{});
    destinatarioValido();
    // This first note is finished and waits to be loaded. The item typed next is the work that
    // loading would discard.
    ASSERT_EQ(clica(form->BitBtn8), QStringList{TFrmCadastraNFE::NotaPronta});
    ASSERT_EQ(lanca(Isenta), QStringList{});
    const QStringList antes = linhasTrabalho();
    const auto carrega = [&](ModalResult resposta) {
        return clica(form->BitBtn3, {resposta}, [](QDialog &janela) {
            auto &selecao = dynamic_cast<retaguarda::TFrmSelecionaNFE &>(janela);
            QTest::keyClick(selecao.Edit1, Qt::Key_Return);
            // This second ENTER goes to whichever widget has the focus by now, since the first may
            // have moved it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
    };
    const QString pergunta =
        QStringLiteral("O item lançado será descartado para carregar a nota escolhida. Deseja prosseguir?");
    EXPECT_EQ(carrega(ModalResult::No), QStringList{pergunta});
    EXPECT_EQ(linhasTrabalho(), antes);
    EXPECT_FALSE(form->emAlteracao());
    EXPECT_EQ(form->BitBtn8->text(), TFrmCadastraNFE::CadastrarNota);

    EXPECT_EQ(carrega(ModalResult::Yes), QStringList{pergunta});
    EXPECT_TRUE(form->emAlteracao());
    const auto itens = itensDoTerminal();
    // One item, the Integral of the loaded note: the typed Isenta was replaced and not added to.
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens[0].string(QStringLiteral("CODIGOPRODUTO")), QString::fromLatin1(Integral));
}

} // namespace
