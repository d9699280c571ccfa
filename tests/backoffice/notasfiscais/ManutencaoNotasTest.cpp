// The invoice maintenance by keys on the shop database: the search and its
// refusals, the models by nature, the total with the reimbursement and the
// complement, a duplicate number, cancel, un-cancel and delete with the
// items and stock, and closing with changes pending.

#include "backoffice/notasfiscais/RegrasNota.h"
#include "backoffice/notasfiscais/TFrmManutencaoNotas.h"
#include "backoffice/sintegra/UFuncoesSintegra.h"
#include "common/cadastro/AlteracoesPendentes.h"
#include "common/consulta/Consulta.h"
#include "common/login/UsuarioSessao.h"
#include "common/processo/Clock.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"
#include "tests/backoffice/sintegra/BibliotecaSintegra.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::TFrmManutencaoNotas;

namespace {

class ManutencaoNotasTest : public ModuloRetaguarda
{
protected:
    void SetUp() override
    {
        ModuloRetaguarda::SetUp();
        const fb::Row admin = db.query(QStringLiteral("SELECT CODIGO, NOME FROM FUNCIONARIOS")).front();
        UsuarioSessao sessao;
        sessao.codigo = *admin.integer(QStringLiteral("CODIGO"));
        sessao.nome = admin.string(QStringLiteral("NOME"));
        dm.iniciaSessao(sessao);
        db.execute(QStringLiteral("UPDATE PADRAO SET ESTADO = 'SP', CGC = '11.222.333/0001-81'"));
        db.execute(QStringLiteral(
            "INSERT INTO CONFIGURACAONOTASFISCAIS (CODIGO, DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO, "
            "PERMITIRALTERACAOPRECO) VALUES (1, 'COMPRA', 'E', 'T', 'Y', 'C', 'Y')"));
        db.execute(QStringLiteral(
            "INSERT INTO CONFIGURACAONOTASFISCAIS (CODIGO, DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO, "
            "PERMITIRALTERACAOPRECO) VALUES (2, 'DEVOLUCAO', 'S', 'P', 'Y', 'C', 'Y')"));
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, PRECOCUSTO, ESTOQUEATUAL) VALUES "
                                  "('7891000100103', 'DIPIRONA', 'CX', 5, 4)"));
        instalaSintegra(pasta.path());
        ASSERT_TRUE(retaguarda::CarregaDllSintegra(pasta.path()));
    }

    void TearDown() override
    {
        delete form.data();
        deletePendingWindows();
        retaguarda::LiberaDllSintegra();
    }

    // An invoice registered as the registration form does: 2 packages of 10
    // of the product; 3,00 of reimbursement and 4,00 of complement.
    void registra(int numero, int tipo, const QString &documento = QStringLiteral("04.252.011/0001-10"))
    {
        db.execute(QStringLiteral("INSERT INTO AUXCADASTRANOTA (CAIXA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, "
                                  "FRACIONAMENTO, VALORUNITARIO, SUBTOTAL, DESCONTO, TOTAL, TRIBUTACAO, IDENTIFICADO, "
                                  "CHECADO) VALUES (1, '7891000100103', 'DIPIRONA', 2, 10, 50, 100, 0, 100, 'Isenta', "
                                  "'SIM', 'OK')"));
        db.execute(QStringLiteral("EXECUTE PROCEDURE PROC_CADASTRANOTA(1, ?, '', ?, ?, ?, '', 'DISTRIBUIDORA', '', 0, "
                                  "'', '', '', 0, 'PR', '', '', '', '55', '1', '', ?, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                                  "3, 4, 107, 9, '', '', 'N', '', '', '', 1)"),
                   {std::int64_t(tipo), Clock::today(), Clock::today(), documento, std::int64_t(numero)});
    }

    void abre()
    {
        delete form.data();
        deletePendingWindows();
        form = new TFrmManutencaoNotas(dm, &principal);
        mostraAtiva(*form);
    }

    QStringList clica(QPushButton *botao, std::vector<ModalResult> respostas = {})
    {
        MessageRecorder mensagens(std::move(respostas));
        DialogHost::ScopedAnswers ativas(mensagens.answerer());
        QTest::mouseClick(botao, Qt::LeftButton);
        return mensagens.texts();
    }

    std::string estoque()
    {
        return db.query(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS")).front().quantity(QStringLiteral("ESTOQUEATUAL"))
            ->toPlainText()
            .toStdString();
    }

    std::int64_t contagem(const char *sql)
    {
        return *db.query(QString::fromLatin1(sql)).front().integer(QStringLiteral("N"));
    }

    QWidget principal;
    QPointer<TFrmManutencaoNotas> form;
};

// A period date that is not a date and a number that is not an integer are
// told, with the focus on their field; the search then finds the invoice.
TEST_F(ManutencaoNotasTest, TheSearchRefusesABadDateAndABadNumber)
{
    registra(123, 1);
    abre();
    retype(form->MaskEdit1, QStringLiteral("31022026"));
    EXPECT_EQ(clica(form->BtnPesquisa), QStringList{TFrmManutencaoNotas::DataInvalida});
    EXPECT_EQ(QApplication::focusWidget(), form->MaskEdit1);
    retype(form->MaskEdit1, Clock::today().toString(QStringLiteral("ddMMyyyy")));

    {
        MessageRecorder nenhuma;
        DialogHost::ScopedAnswers ativas(nenhuma.answerer());
        form->RBNumero->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->RBNumero, Qt::Key_Space);
        EXPECT_EQ(nenhuma.texts(), QStringList{});
    }
    EXPECT_TRUE(form->EditChave->isVisible());
    retype(form->EditChave, QStringLiteral("12x"));
    EXPECT_EQ(clica(form->BtnPesquisa), QStringList{retaguarda::NumeroInvalido});
    EXPECT_EQ(QApplication::focusWidget(), form->EditChave);
    retype(form->EditChave, QStringLiteral("00123"));
    EXPECT_EQ(clica(form->BtnPesquisa), QStringList{});
    EXPECT_EQ(form->TBAltNota.quantidade(), 1);
    EXPECT_EQ(form->EditNumero->text(), QStringLiteral("123"));
}

// An exit offers model 02 and "CANCELADA" (issued by the shop); an entry of
// a supplier neither.
TEST_F(ManutencaoNotasTest, Model02AndCancelledAreOfferedForTheShopsExitsOnly)
{
    registra(1, 1);
    registra(2, 2);
    abre();
    EXPECT_EQ(clica(form->BtnPesquisa), QStringList{});
    ASSERT_EQ(form->TBAltNota.quantidade(), 2);
    for (int linha = 0; linha < 2; ++linha) {
        form->TBAltNota.move(linha);
        const bool saida = form->TBAltNota.linhaAtual()->string(QStringLiteral("NATUREZA")) == QLatin1String("S");
        EXPECT_EQ(form->ComboModelo->findText(QStringLiteral("02")) >= 0, saida) << linha;
        EXPECT_EQ(form->CBCancelada->isVisibleTo(form), saida) << linha;
    }
}

// With 3,00 of reimbursement and 4,00 of complement stored, raising the
// freight by 10,00 raises the total by 10,00 alone, and the save stands.
TEST_F(ManutencaoNotasTest, AFreightChangeMovesTheTotalByThatChangeAlone)
{
    registra(1, 1);
    abre();
    clica(form->BtnPesquisa);
    ASSERT_EQ(form->HHFTotalNota->text(), QStringLiteral("107,00"));
    retype(form->HHFFrete, QStringLiteral("10"));
    form->HHFSeguro->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form->HHFTotalNota->text(), QStringLiteral("117,00"));
    EXPECT_TRUE(form->BtnGrava->isEnabled());
    EXPECT_FALSE(form->BtnExclui->isEnabled());
    EXPECT_EQ(clica(form->BtnGrava), QStringList{});
    EXPECT_EQ(contagem("SELECT CAST(TOTALGERALNOTA * 100 AS INTEGER) AS N FROM NOTASENTRADASESAIDAS"), 11700);
}

// A number and document another invoice has: asked, and saved on "Sim".
TEST_F(ManutencaoNotasTest, ADuplicateNumberIsAskedAndSavedOnYes)
{
    registra(1, 1);
    registra(2, 1);
    abre();
    clica(form->BtnPesquisa);
    form->TBAltNota.localiza(QStringLiteral("NUMERONOTAFISCAL"), std::int64_t(2));
    retype(form->EditNumero, QStringLiteral("1"));
    const QString pergunta = QStringLiteral("A nota fiscal n° 1 do CPF/CNPJ n° 04.252.011/0001-10 já foi cadastrada!!! "
                                            "Deseja prosseguir???");
    EXPECT_EQ(clica(form->BtnGrava, {ModalResult::No}), QStringList{pergunta});
    EXPECT_EQ(contagem("SELECT COUNT(*) AS N FROM NOTASENTRADASESAIDAS WHERE NUMERONOTAFISCAL = 1"), 1);
    EXPECT_EQ(clica(form->BtnGrava, {ModalResult::Yes}), QStringList{pergunta});
    EXPECT_EQ(contagem("SELECT COUNT(*) AS N FROM NOTASENTRADASESAIDAS WHERE NUMERONOTAFISCAL = 1"), 2);
}

// Cancelling an own exit gives its 20 units back and cancels its items,
// un-cancelling takes them again; deleting it cancelled moves no stock and
// takes its items; deleting an entry takes its 20 units away.
TEST_F(ManutencaoNotasTest, CancelUncancelAndDeleteLeaveStockAndItemsRight)
{
    registra(1, 1); // +20
    registra(2, 2); // -20
    ASSERT_EQ(estoque(), "4");
    abre();
    clica(form->BtnPesquisa);
    ASSERT_TRUE(form->TBAltNota.localiza(QStringLiteral("NUMERONOTAFISCAL"), std::int64_t(2)));

    QTest::mouseClick(form->CBCancelada, Qt::LeftButton);
    EXPECT_EQ(clica(form->BtnGrava), QStringList{});
    EXPECT_EQ(estoque(), "24");
    EXPECT_EQ(contagem("SELECT COUNT(*) AS N FROM ITENSENTRADASESAIDAS WHERE CANCELADO = 'Y'"), 1);
    QTest::mouseClick(form->CBCancelada, Qt::LeftButton);
    EXPECT_EQ(clica(form->BtnGrava), QStringList{});
    EXPECT_EQ(estoque(), "4");
    QTest::mouseClick(form->CBCancelada, Qt::LeftButton);
    EXPECT_EQ(clica(form->BtnGrava), QStringList{});
    EXPECT_EQ(estoque(), "24");

    EXPECT_EQ(clica(form->BtnExclui, {ModalResult::Yes}), QStringList{TFrmManutencaoNotas::ConfirmaExclusao});
    EXPECT_EQ(estoque(), "24");
    ASSERT_TRUE(form->TBAltNota.localiza(QStringLiteral("NUMERONOTAFISCAL"), std::int64_t(1)));
    EXPECT_EQ(clica(form->BtnExclui, {ModalResult::Yes}), QStringList{TFrmManutencaoNotas::ConfirmaExclusao});
    EXPECT_EQ(estoque(), "4");
    EXPECT_EQ(contagem("SELECT COUNT(*) AS N FROM ITENSENTRADASESAIDAS"), 0);
    EXPECT_EQ(contagem("SELECT COUNT(*) AS N FROM NOTASENTRADASESAIDAS"), 0);
}

// Closing with a change typed asks whether to save it; "Sim" saves.
TEST_F(ManutencaoNotasTest, ClosingWithAChangeAsksToSaveIt)
{
    registra(1, 1);
    abre();
    clica(form->BtnPesquisa);
    retype(form->EditEmpresa, QStringLiteral("OUTRA DISTRIBUIDORA"));
    form->EditSerie->setFocus(Qt::TabFocusReason);
    MessageRecorder mensagens({ModalResult::Yes});
    {
        DialogHost::ScopedAnswers ativas(mensagens.answerer());
        form->close();
    }
    EXPECT_EQ(mensagens.texts(), QStringList{SalvarAlteracoes});
    EXPECT_EQ(db.query(QStringLiteral("SELECT NOME FROM NOTASENTRADASESAIDAS")).front().string(QStringLiteral("NOME")),
              QStringLiteral("OUTRA DISTRIBUIDORA"));
}

} // namespace
