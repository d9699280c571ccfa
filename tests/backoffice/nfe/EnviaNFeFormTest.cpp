// The sending form by its buttons and its grid, the boxes answered through
// DialogHost: the warning, the tick, the answer page, the deletion, the notes
// left without result asked about when it opens, and the step after the
// recording (DANFE and mail) whose failure changes nothing recorded.

#include "backoffice/nfe/TFrmEnviaNFE.h"
#include "common/consulta/Consulta.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"
#include "tests/backoffice/nfe/LojaEnvioNFe.h"

#include <QAbstractItemModel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace envia_nfe_form_teste {

// The closing box of a send that was processed; the tests compare whole lists of boxes with it.
const QString Sucesso = QStringLiteral("Lote enviado com sucesso!!!");

// The form is driven as a user would, by clicks, while `caixas` answers its boxes and keeps their
// texts in order. The results are then read from the database and from the test's server, not only
// from the screen.
class EnviaNFeFormTest : public test::SuiteAmbienteNFe<test::ModuloRetaguarda>
{
protected:
    // The services are reset so that answers simulated by an earlier test do not reach this one.
    // The resources have to be in place before `abre`, since the form is given nothing but `dm`.
    void SetUp() override
    {
        ModuloRetaguarda::SetUp();
        reiniciaServicosNFe();
        test::preparaLojaNFe(db);
        recursos_.emplace(ambiente());
    }
    void TearDown() override
    {
        // The form goes before the resources it works with.
        form.reset();
        recursos_.reset();
    }

    // The form shown, its warning answered.
    void abre()
    {
        form = std::make_unique<TFrmEnviaNFE>(dm);
        form->show();
        // The warning is not awaited by `show` itself, so the event loop has to run until the box
        // was asked, for 20 seconds at most.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !caixas.asked.empty(); }, 20000));
        EXPECT_EQ(caixas.texts().front(), TFrmEnviaNFE::AvisoHomologacao);
    }

    // A click on the "Selecionar" cell of the row.
    void marca(int linha)
    {
        // The column is found by its caption, so the test does not depend on the order of the
        // columns. The caption must exist in the model, as nothing else ends the search.
        QAbstractItemModel *modelo = form->IB_Grid1->model();
        int coluna = 0;
        while (modelo->headerData(coluna, Qt::Horizontal).toString() != QLatin1String("Selecionar"))
            ++coluna;
        // `visualRect` answers in coordinates of the viewport, which is why the click goes to the
        // viewport and not to the grid.
        const QRect celula = form->IB_Grid1->visualRect(modelo->index(linha, coluna));
        QTest::mouseClick(form->IB_Grid1->viewport(), Qt::LeftButton, {}, celula.center());
    }

    // Declared before `respostas` and `form`, and so destroyed after them: the answerer works on
    // this recorder.
    test::MessageRecorder caixas{{ModalResult::Yes}};
    DialogHost::ScopedAnswers respostas{caixas.answerer()};
    std::unique_ptr<TFrmEnviaNFE> form;

private:
    // Optional because it can be made only in `SetUp`, when the environment is there, and has to
    // end in `TearDown` after the form.
    std::optional<test::RecursosNFeDeTeste> recursos_;
};

// Starts with an unticked note to see the refusal, then ticks it on the grid and sends it.
TEST_F(EnviaNFeFormTest, MarcaEnviaEMostraAResposta)
{
    test::NotaTesteNFe nota;
    nota.marcada = false;
    const qint64 a = test::insereNotaNFe(db, nota);
    abre();
    form->BtnEnviar->click();
    EXPECT_EQ(caixas.texts().back(), QStringLiteral("Nenhuma nota fiscal foi selecionada!!!"));

    // The click alone records the tick; the query reads it before anything is sent.
    marca(0);
    EXPECT_EQ(db.query(QStringLiteral("SELECT ENVIAR FROM NOTASENTRADASESAIDAS WHERE SEQUENCIAL = ?"),
                       {std::int64_t(a)})
                  .front()
                  .string(QStringLiteral("ENVIAR")),
              QStringLiteral("Y"));
    std::vector<NotaAutorizadaNFe> entregues;
    form->posEnvio = [&](TFrmEnviaNFE &, const std::vector<NotaAutorizadaNFe> &notas) { entregues = notas; };
    // Forgets the warning and the refusal, so that the list below holds only the boxes of this
    // send.
    caixas.asked.clear();
    form->BtnEnviar->click();
    EXPECT_EQ(caixas.texts(), QStringList{Sucesso});
    EXPECT_EQ(test::linhaNFe(db, a).status, QStringLiteral("E"));
    ASSERT_EQ(entregues.size(), 1u);
    // The shop starts with 41 as its last number, so the first note takes 42.
    EXPECT_EQ(entregues[0].numero, 42);
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
    const QString resposta = form->MemoRespWB->toPlainText();
    // 103 is the receipt of the batch; the result itself comes from the question by receipt, whose
    // answer is the XML shown in `WebBrowser1`.
    EXPECT_TRUE(resposta.contains(QStringLiteral("Status: 103"))) << resposta.toStdString();
    EXPECT_TRUE(resposta.contains(QStringLiteral("Recibo: ") + test::linhaNFe(db, a).recibo));
    EXPECT_TRUE(form->WebBrowser1->toPlainText().startsWith(QStringLiteral("<retConsReciNFe")));
    EXPECT_FALSE(form->MemoLog->toPlainText().isEmpty());
    // The sent note left the list.
    EXPECT_EQ(form->TBNotas.quantidade(), 0);
}

TEST_F(EnviaNFeFormTest, ImpressoraQueFalhaDepoisDaAutorizacaoNaoMudaNadaGravado)
{
    const qint64 a = test::insereNotaNFe(db, test::NotaTesteNFe{});
    abre();
    // Stands for a printer that fails. By the time `posEnvio` is called the authorisation is
    // already recorded.
    form->posEnvio = [](TFrmEnviaNFE &, const std::vector<NotaAutorizadaNFe> &) {
        throw std::runtime_error("Impressora desligada");
    };
    caixas.asked.clear();
    form->BtnEnviar->click();
    // The order matters: the failure is told first, and the send still ends with its success.
    EXPECT_EQ(caixas.texts(), (QStringList{QStringLiteral("Impressora desligada"), Sucesso}));
    const test::LinhaNFe linha = test::linhaNFe(db, a);
    EXPECT_EQ(linha.status, QStringLiteral("E"));
    EXPECT_EQ(linha.numero, 42);
    EXPECT_FALSE(linha.protocolo.isEmpty());
    EXPECT_TRUE(linha.xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc"));
    EXPECT_EQ(test::ultimaNFe(db), 42);
}

// The first click deletes the ticked note after the question; the second finds nothing ticked and
// must not even ask.
TEST_F(EnviaNFeFormTest, ApagarPerguntaEApagaAsMarcadasSemNumero)
{
    const qint64 a = test::insereNotaNFe(db, test::NotaTesteNFe{});
    test::NotaTesteNFe outra;
    outra.marcada = false;
    const qint64 b = test::insereNotaNFe(db, outra);
    abre();
    caixas.asked.clear();
    form->BitBtn1->click();
    EXPECT_EQ(caixas.texts(), QStringList{QStringLiteral("Confirma a exclusão das notas?")});
    EXPECT_TRUE(db.query(QStringLiteral("SELECT 1 FROM NOTASENTRADASESAIDAS WHERE SEQUENCIAL = ?"), {std::int64_t(a)})
                    .empty());
    EXPECT_EQ(form->TBNotas.quantidade(), 1);
    EXPECT_EQ(test::linhaNFe(db, b).status, QStringLiteral("G"));
    caixas.asked.clear();
    form->BitBtn1->click();
    EXPECT_EQ(caixas.texts(), QStringList{QStringLiteral("Nenhuma nota fiscal foi selecionada!!!")});
}

TEST_F(EnviaNFeFormTest, AoAbrirPerguntaPelasNotasSemResultado)
{
    const qint64 a = test::insereNotaNFe(db, test::NotaTesteNFe{});
    // The service authorises the note but its answer is lost, which leaves it numbered and without
    // a result.
    ambiente().servidor.simulaNFe({}, test::ServidorHttps::SituacaoNFe::SemResposta);
    {
        // Sent without the form, with the resources the form itself would use.
        EnvioNFe envio(dm, RecursosNFe::paraFormularios(dm.pastaPrograma()));
        EXPECT_EQ(envio.envia().situacao, ResultadoEnvioNFe::Situacao::Falhou);
    }
    ambiente().servidor.simulaNFe();
    abre();
    // The second box comes without any click: the form asks about the pending note once its
    // warning is answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return caixas.asked.size() == 2; }, 20000)) << caixas.texts().join('|').toStdString();
    EXPECT_EQ(caixas.texts().back(), Sucesso);
    EXPECT_EQ(test::linhaNFe(db, a).status, QStringLiteral("E"));
    // The recorded key starts with "NFe", which the count leaves out. One authorisation request
    // means that opening the form asked and did not send again.
    EXPECT_EQ(ambiente().servidor.pedidosComChave(QStringLiteral("NFeAutorizacao4"), test::linhaNFe(db, a).chave.mid(3)),
              1);
}

TEST_F(EnviaNFeFormTest, StatusDoServico)
{
    abre();
    form->BtnStatus->click();
    EXPECT_EQ(form->MemoRespWB->toPlainText(),
              QStringLiteral("Status Serviço\n\nResposta do WebService: Servico em Operacao\n"
                             "Recebimento do Pedido: 2026-12-31T10:00:00-03:00"));
    // The button must be usable again once the answer is shown.
    EXPECT_TRUE(form->BtnStatus->isEnabled());
    EXPECT_TRUE(form->WebBrowser1->toPlainText().startsWith(QStringLiteral("<retConsStatServ")));
}

} // namespace envia_nfe_form_teste
