// The NF-e maintenance by keys on the shop database: the filter of the sent
// and cancelled notes (period, number, all) with its refusals, the actions
// that want a note, the DANFE shown again with its protocol, and the mail of
// a note to its recipient against an SMTP server on 127.0.0.1.

#include "backoffice/nfe/TFrmCadastraNFE.h"
#include "backoffice/nfe/TFrmManutencaoNFE.h"
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"
#include "tests/backoffice/nfe/ManutencaoNFe.h"
#include "tests/common/relatorio/LeitorPdf.h"
#include "tests/support/ServidorSmtp.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::TFrmManutencaoNFE;

namespace {

class ManutencaoNFeTest : public ModuloRetaguarda
{
protected:
    void TearDown() override
    {
        delete form.data();
        deletePendingWindows();
    }

    void abre()
    {
        delete form.data();
        deletePendingWindows();
        MessageRecorder aviso;
        DialogHost::ScopedAnswers ativas(aviso.answerer());
        form = new TFrmManutencaoNFE(dm, &principal);
        mostraAtiva(*form);
        EXPECT_EQ(aviso.texts(), QStringList{retaguarda::TFrmCadastraNFE::AvisoHomologacao});
    }

    // Clicks the button answering the boxes (and the forms with the driver);
    // the texts of the boxes.
    QStringList clica(QAbstractButton *botao, DialogHost::FormDriver formularios = {})
    {
        MessageRecorder caixas;
        DialogHost::ScopedAnswers ativas(caixas.answerer(), std::move(formularios));
        QTest::mouseClick(botao, Qt::LeftButton);
        return caixas.texts();
    }

    // A click on the radio button's mark (a click beside its text misses it).
    static void escolhe(QRadioButton *opcao)
    {
        QTest::mouseClick(opcao, Qt::LeftButton, {}, QPoint(6, opcao->height() / 2));
        ASSERT_TRUE(opcao->isChecked());
    }

    // The numbers of the notes listed, in order.
    std::vector<std::int64_t> listadas()
    {
        std::vector<std::int64_t> numeros;
        for (const fb::Row &linha : form->TBNotas.linhas())
            numeros.push_back(*linha.integer(QStringLiteral("NUMERONOTAFISCAL")));
        return numeros;
    }

    QWidget principal;
    QPointer<TFrmManutencaoNFE> form;
};

// The period 31/12/2026 lists that day's note, by its date's parameters;
// a number lists its note; "Exibir todas as notas" lists every sent and
// cancelled note again. Generated notes and paper invoices never show.
TEST_F(ManutencaoNFeTest, TheFilterListsThePeriodTheNumberOrEveryNoteSentOrCancelled)
{
    insereNotaEnviada(db, {.numero = 42, .data = QDate(2026, 12, 31)});
    insereNotaEnviada(db, {.numero = 43, .data = QDate(2026, 12, 30), .status = QStringLiteral("C")});
    insereNotaEnviada(db, {.numero = 44, .data = QDate(2027, 1, 1)});
    insereNotaEnviada(db, {.numero = 0, .data = QDate(2026, 12, 31), .status = QStringLiteral("G")});
    db.execute(QStringLiteral("INSERT INTO NOTASENTRADASESAIDAS (DATA, NOME, NUMERONOTAFISCAL, NFE, CANCELADO) "
                              "VALUES ('2026-12-31', 'PAPEL', 45, 'N', 'N')"));
    abre();
    EXPECT_TRUE(form->RadioButton3->isChecked());
    EXPECT_FALSE(form->Edit1->isEnabled());
    EXPECT_EQ(listadas(), (std::vector<std::int64_t>{43, 42, 44}));
    EXPECT_EQ(form->TBNotas.linhas()[0].string(QStringLiteral("STATUSNFE")), QStringLiteral("Cancelada"));
    EXPECT_EQ(form->TBNotas.linhas()[1].string(QStringLiteral("STATUSNFE")), QStringLiteral("Enviada"));

    escolhe(form->RadioButton1);
    EXPECT_TRUE(form->MaskEdit1->isEnabled());
    EXPECT_FALSE(form->Edit1->isEnabled());
    retype(form->MaskEdit1, QStringLiteral("31122026"));
    retype(form->MaskEdit2, QStringLiteral("31122026"));
    EXPECT_EQ(clica(form->BitBtn4), QStringList{});
    EXPECT_EQ(listadas(), std::vector<std::int64_t>{42});
    // The dates travel as parameters, never in the statement's text.
    EXPECT_TRUE(form->TBNotas.where().join(u' ').contains(QStringLiteral(":DATAINICIAL")));
    EXPECT_FALSE(form->TBNotas.sql().contains(QStringLiteral("2026")));
    EXPECT_EQ(form->TBItensNotas.quantidade(), 2); // the items of the note shown

    retype(form->MaskEdit2, QStringLiteral("31022027"));
    EXPECT_EQ(clica(form->BitBtn4), QStringList{TFrmManutencaoNFE::DataInvalida});
    EXPECT_EQ(QApplication::focusWidget(), form->MaskEdit2);

    escolhe(form->RadioButton2);
    EXPECT_FALSE(form->MaskEdit1->isEnabled());
    EXPECT_TRUE(form->Edit1->isEnabled());
    retype(form->Edit1, QStringLiteral("4x"));
    EXPECT_EQ(clica(form->BitBtn4), QStringList{TFrmManutencaoNFE::NumeroInvalido});
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1);
    retype(form->Edit1, QStringLiteral("43"));
    EXPECT_EQ(clica(form->BitBtn4), QStringList{});
    EXPECT_EQ(listadas(), std::vector<std::int64_t>{43});
    retype(form->Edit1, QStringLiteral("43 OR 1=1"));
    EXPECT_EQ(clica(form->BitBtn4), QStringList{TFrmManutencaoNFE::NumeroInvalido});

    escolhe(form->RadioButton3);
    EXPECT_EQ(clica(form->BitBtn4), QStringList{});
    EXPECT_EQ(listadas(), (std::vector<std::int64_t>{43, 42, 44}));
}

// With no note in the list every action but the filter and the status
// says so and does nothing else.
TEST_F(ManutencaoNFeTest, EveryActionOnANoteWantsOneInTheList)
{
    abre();
    ASSERT_TRUE(form->TBNotas.vazia());
    for (QPushButton *botao : {form->BtnEnviar, form->BitBtn3, form->BitBtn6, form->BitBtn7, form->BitBtn1, form->BitBtn2})
        EXPECT_EQ(clica(botao), QStringList{TFrmManutencaoNFE::NenhumaSelecionada}) << botao->text().toStdString();
}

// "Imprimir DANFE" shows the preview of the DANFE of the stored XML, with
// the authorisation's protocol.
TEST_F(ManutencaoNFeTest, TheReprintShowsTheDanfeWithTheProtocol)
{
    insereNotaEnviada(db, {.numero = 42, .data = QDate(2026, 12, 31)});
    abre();
    QStringList textos;
    EXPECT_EQ(clica(form->BitBtn1,
                    [&](QDialog &dialogo) {
                        auto *previa = qobject_cast<VisualizacaoRelatorio *>(&dialogo);
                        ASSERT_NE(previa, nullptr);
                        for (const PaginaRelatorio &pagina : previa->paginas())
                            textos << pagina.textos();
                        QTest::keyClick(previa, Qt::Key_Escape);
                    }),
              QStringList{});
    const QString texto = textos.join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("135260000012345 - 31/12/2026 10:15:30"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Nº 000.000.042")));
    EXPECT_TRUE(form->BitBtn1->isEnabled());
}

// "Enviar Email": without a server, the message and nothing sent; a note
// without address, the message and nothing sent; with an address, the
// DANFE goes to it under the company's name.
TEST_F(ManutencaoNFeTest, TheMailGoesToTheNotesAddressOnlyWithAServerAndAnAddress)
{
    test::ServidorSmtp servidor;
    ASSERT_GT(servidor.porta, 0) << "python3-aiosmtpd is needed (setup.sh test installs it)";
    db.execute(QStringLiteral("UPDATE PADRAO SET RAZAOSOCIAL = 'DROGARIA SÃO JOÃO LTDA'"));
    db.execute(QStringLiteral("DELETE FROM CONFIGURACAOEMAIL"));
    db.execute(QStringLiteral("INSERT INTO CONFIGURACAOEMAIL (SEQUENCIAL, EMAIL, SERVIDOR, PORTA, ASSUNTONFE, "
                              "CORPONFE, REQUERSSL) VALUES (1, 'loja@exemplo.com.br', ' ', ?, 'Sua NF-e', "
                              "'Segue a nota.', 'N')"),
               {std::int64_t(servidor.porta)});
    insereNotaEnviada(db, {.numero = 42, .data = QDate(2026, 12, 30), .email = QString()});
    insereNotaEnviada(db, {.numero = 43, .data = QDate(2026, 12, 31)});
    abre();
    ASSERT_EQ(listadas(), (std::vector<std::int64_t>{42, 43}));
    EXPECT_EQ(clica(form->BitBtn2), QStringList{TFrmManutencaoNFE::ServidorNaoConfigurado});

    db.execute(QStringLiteral("UPDATE CONFIGURACAOEMAIL SET SERVIDOR = '127.0.0.1'"));
    EXPECT_EQ(clica(form->BitBtn2), QStringList{TFrmManutencaoNFE::SemEmail});
    EXPECT_TRUE(servidor.mensagens().empty());
    EXPECT_TRUE(servidor.remetentes().isEmpty());

    form->TBNotas.move(1);
    EXPECT_EQ(clica(form->BitBtn2), QStringList{});
    EXPECT_TRUE(form->BitBtn2->isEnabled());
    const auto mensagens = servidor.mensagens();
    ASSERT_EQ(mensagens.size(), 1U);
    EXPECT_EQ(mensagens[0].destinatarios, QStringList{QStringLiteral("maria@exemplo.com.br")});
    EXPECT_EQ(mensagens[0].de, QStringLiteral("DROGARIA SÃO JOÃO LTDA <loja@exemplo.com.br>"));
    EXPECT_EQ(mensagens[0].assunto, QStringLiteral("Sua NF-e"));
    EXPECT_EQ(mensagens[0].corpo, QStringLiteral("Segue a nota."));
    ASSERT_EQ(mensagens[0].anexos.size(), 1U);
    EXPECT_EQ(mensagens[0].anexos[0].tipo, QStringLiteral("application/pdf"));
    EXPECT_TRUE(mensagens[0].anexos[0].dados.startsWith("%PDF"));
}

} // namespace
