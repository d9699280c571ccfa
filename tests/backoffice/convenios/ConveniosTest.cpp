/*
 * Drives the agreements window the way a user does, with clicks and typed text, and checks the
 * messages shown, the focus and the rows left in the database. The helpers that add agreements,
 * customers, subsections and instalments come from the ClientesDeTeste fixture; most tests add
 * their rows first, open the window with abreConvenios and then move to an agreement by name.
 * Message boxes are answered and their texts kept by a MessageRecorder, installed for a scope
 * before the click that raises them. The last test compares printed output, as text for the PDF
 * and byte for byte for the dot-matrix pages.
 */
#include "backoffice/convenios/ListaConveniados.h"
#include "backoffice/convenios/TConvenios.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/consulta/Consulta.h"
#include "common/processo/Clock.h"
#include "tests/backoffice/clientes/ClientesDeTeste.h"
#include "tests/common/relatorio/LeitorPdf.h"
#include "tests/common/relatorio/PreviaMatricial.h"
#include "tests/support/CaminhosTeste.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::TConvenios;

namespace {

// The tests share the window and the database of the base fixture. The helpers here act on the
// agreement that is current in the window, so abreConvenios has to be called before vaiPara or
// exclui.
class ConveniosTest : public ClientesDeTeste
{
protected:
    // Moves the window's own query to the agreement of that name. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void vaiPara(const QString &nome)
    {
        ASSERT_TRUE(convenios->consulta().localiza(QStringLiteral("NOME"), nome)) << nome.toStdString();
    }

    // Reads the discounts from the database, not from the grid, as "CONVENIO SUBSECAO VISTA PRAZO
    // BLOQUEADA". The fixed order lets the tests compare whole lists.
    QStringList descontos()
    {
        QStringList linhas;
        for (const fb::Row &linha : db.query(QStringLiteral(
                 "SELECT CONVENIO, SUBSECAO, DESCONTOVISTA, DESCONTOPRAZO, BLOQUEADA FROM DESCONTOCONVENIOSUBSECAO"
                 " ORDER BY CONVENIO, SUBSECAO")))
            linhas << QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(fb::displayText(linha[0]), fb::displayText(linha[1]), fb::displayText(linha[2]),
                               fb::displayText(linha[3]), fb::displayText(linha[4]));
        return linhas;
    }

    // Deletes the current agreement through its button, answering Sim.
    QStringList exclui()
    {
        // The recorder must be in place before the click, because the boxes are answered while the
        // click is still being handled. The texts come back in the order shown: the question
        // first, then the reason if the deletion was refused.
        MessageRecorder mensagens({ModalResult::Yes});
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        QTest::mouseClick(convenios->BtnExclui, Qt::LeftButton);
        return mensagens.texts();
    }
};

// The code is checked when saving. An empty one and one held by another agreement are both refused
// with the focus put back on the field, and the new record stays open so that the next code can be
// tried.
TEST_F(ConveniosTest, TheCodeIsRequiredAndNamesOneAgreementOnly)
{
    convenio(3, 30, QStringLiteral("PREFEITURA"));
    TConvenios &form = abreConvenios();
    QTest::mouseClick(form.BtnNovo, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), form.DBEditCodigo);
    QTest::keyClicks(form.DBEditNome, QStringLiteral("HOSPITAL"));
    {
        // The braces end this recorder's scope before the next attempt installs its own, so each
        // list holds the messages of one click only.
        MessageRecorder mensagens;
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        QTest::mouseClick(form.BtnGrava, Qt::LeftButton);
        EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("O código do convênio deve ser preenchido!!!")});
        EXPECT_EQ(QApplication::focusWidget(), form.DBEditCodigo);
    }
    // The code of the city hall's remittance file.
    retype(form.DBEditCodigo, QStringLiteral("30"));
    {
        MessageRecorder mensagens;
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        QTest::mouseClick(form.BtnGrava, Qt::LeftButton);
        EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("O código 30 já pertence ao convênio PREFEITURA!!!")});
        EXPECT_EQ(QApplication::focusWidget(), form.DBEditCodigo);
    }
    // Still just the city hall: neither refused attempt inserted the hospital.
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM CONVENIOS")), 1);
    retype(form.DBEditCodigo, QStringLiteral("31"));
    QTest::mouseClick(form.BtnGrava, Qt::LeftButton);
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM CONVENIOS WHERE CODIGOINTERNO = 31 AND NOME = 'HOSPITAL'")), 1);

    // An agreement saved again keeps its own code.
    vaiPara(QStringLiteral("PREFEITURA"));
    retype(form.DBEditNome, QStringLiteral("PREFEITURA MUNICIPAL"));
    MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    // Code 30 is in the table already, but on this same row, so the search for a duplicate has to
    // leave out the record being saved.
    QTest::mouseClick(form.BtnGrava, Qt::LeftButton);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM CONVENIOS WHERE NOME = 'PREFEITURA MUNICIPAL'")), 1);
}

// The two discounts have different limits: a cash discount of 100 is refused and 99,99 accepted,
// while 100 passes for the term discount. The cases run in order on one agreement, and the fourth
// depends on the row that the third saved.
TEST_F(ConveniosTest, SubsectionDiscountsCheckTheCashDiscountAndAreSavedOnce)
{
    subsecao(5, QStringLiteral("ANALGÉSICOS"));
    subsecao(6, QStringLiteral("VITAMINAS"));
    convenio(3, 30, QStringLiteral("PREFEITURA"));
    TConvenios &form = abreConvenios();
    vaiPara(QStringLiteral("PREFEITURA"));
    form.PageControl1->setCurrentIndex(TConvenios::Descontos);

    struct Caso
    {
        const char *subsecao;
        const char *vista;
        const char *prazo;
        QStringList mensagens;
        // Null where the focus is not checked.
        QWidget *foco;
    };
    // The table holds pointers to the form's fields, so it can only be built once the window is
    // open.
    const Caso casos[] = {
        {"ANALGÉSICOS", "100", "0", {QStringLiteral("Valor inválido para o desconto!!!")}, form.EditDescVista},
        {"ANALGÉSICOS", "-1", "0", {QStringLiteral("Valor inválido para o desconto!!!")}, form.EditDescVista},
        {"ANALGÉSICOS", "10", "100", {}, nullptr},
        {"ANALGÉSICOS", "5", "5", {QStringLiteral("Esta Sub-Classe já foi cadastrada para este convênio!!!")}, nullptr},
        {"VITAMINAS", "99,99", "0", {}, nullptr},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(std::string(caso.subsecao) + " " + caso.vista + " " + caso.prazo);
        // Subsection and both values are set anew in each case, so nothing left in the fields by
        // the previous case counts.
        ASSERT_TRUE(form.LookupSubsecao->escolheTexto(QString::fromUtf8(caso.subsecao)));
        retype(form.EditDescVista, QString::fromUtf8(caso.vista));
        retype(form.EditDescPrazo, QString::fromUtf8(caso.prazo));
        MessageRecorder mensagens;
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        QTest::mouseClick(form.BtnAdicionarDesconto, Qt::LeftButton);
        EXPECT_EQ(mensagens.texts(), caso.mensagens);
        if (caso.foco) {
            EXPECT_EQ(QApplication::focusWidget(), caso.foco);
        }
    }
    // The repeated subsection was refused and did not overwrite: subsection 5 still has 10 and
    // 100, not 5 and 5. A discount added here starts unblocked, with N.
    EXPECT_EQ(descontos(), (QStringList{QStringLiteral("3 5 10,0000 100,0000 N"), QStringLiteral("3 6 99,9900 0,0000 N")}));
    // The list on the screen agrees with the table without the window being reopened.
    EXPECT_EQ(form.TBConvSecao->quantidade(), 2);
}

// A discount row refers to its agreement and its subsection, so both must exist before one is
// added. The first half tries it on an agreement not yet saved, the second on a saved one with no
// subsection chosen.
TEST_F(ConveniosTest, ASubsectionDiscountNeedsASavedAgreementAndASubsection)
{
    subsecao(5, QStringLiteral("ANALGÉSICOS"));
    convenio(3, 30, QStringLiteral("PREFEITURA"));
    TConvenios &form = abreConvenios();
    QTest::mouseClick(form.BtnNovo, Qt::LeftButton);
    form.PageControl1->setCurrentIndex(TConvenios::Descontos);
    {
        MessageRecorder mensagens({ModalResult::No});
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        QTest::mouseClick(form.BtnAdicionarDesconto, Qt::LeftButton);
        EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Antes de cadastrar os descontos por sub-classe, você "
                                                                "deve cadastrar os dados do convênio e GRAVAR!!!")});
    }
    // Gives up the unsaved agreement, so that the window can go to one that exists.
    QTest::mouseClick(form.BtnCancela, Qt::LeftButton);
    vaiPara(QStringLiteral("PREFEITURA"));
    // A null value empties the choice, which leaves the missing subsection as the reason for the
    // refusal.
    form.LookupSubsecao->mostraValor(fb::Value());
    MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    QTest::mouseClick(form.BtnAdicionarDesconto, Qt::LeftButton);
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Você deve selecionar uma Sub-Classe!!!")});
    EXPECT_TRUE(descontos().isEmpty());
}

// A click on the box in the grid is enough: no save button is pressed between the clicks, yet the
// database is read after each one and already has the new value.
TEST_F(ConveniosTest, BlockingASubsectionFlipsItAndSavesAtOnce)
{
    subsecao(5, QStringLiteral("ANALGÉSICOS"));
    convenio(3, 30, QStringLiteral("PREFEITURA"));
    db.execute(QStringLiteral("INSERT INTO DESCONTOCONVENIOSUBSECAO (CONVENIO, SUBSECAO, DESCONTOVISTA, DESCONTOPRAZO,"
                              " BLOQUEADA) VALUES (3, 5, 1, 1, 'N')"));
    TConvenios &form = abreConvenios();
    vaiPara(QStringLiteral("PREFEITURA"));
    form.PageControl1->setCurrentIndex(TConvenios::Descontos);
    QTableView *grade = form.GridSubsecoes;
    // Column 3 of the grid is the blocked flag, shown as a check box.
    const QModelIndex caixa = grade->model()->index(0, 3);
    EXPECT_EQ(caixa.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    for (const char *esperado : {"Y", "N", "Y"}) {
        // An item view takes its mouse events on the viewport, and visualRect gives its rectangle
        // in the viewport's coordinates, so the click lands in the middle of the box.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(caixa).center());
        EXPECT_EQ(descontos(), QStringList{QStringLiteral("3 5 1,0000 1,0000 ") + QLatin1String(esperado)});
    }
    EXPECT_EQ(grade->model()->index(0, 3).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

// Three attempts at the same deletion: refused by the foreign key, refused because a customer
// still owes, and carried out. After each refusal the counts show that nothing was removed in
// part. The hospital and its customer Ana are there to show that the deletion keeps to one
// agreement.
TEST_F(ConveniosTest, AnAgreementWithCustomersGoesOnlyWithThemWhenTheSettingSaysSo)
{
    subsecao(5, QStringLiteral("ANALGÉSICOS"));
    convenio(3, 30, QStringLiteral("PREFEITURA"));
    convenio(4, 40, QStringLiteral("HOSPITAL"));
    cliente(12, QStringLiteral("MARIA DA SILVA"), std::int64_t(3));
    cliente(13, QStringLiteral("JOSÉ PEREIRA"), std::int64_t(3));
    cliente(14, QStringLiteral("ANA LIMA"), std::int64_t(4));
    db.execute(QStringLiteral("INSERT INTO PESAUTOR (CODIGO, NUMERO, NOME) VALUES (12, 1, 'JOÃO')"));
    db.execute(QStringLiteral("INSERT INTO DESCONTOCONVENIOSUBSECAO (CONVENIO, SUBSECAO, DESCONTOVISTA, DESCONTOPRAZO,"
                              " BLOQUEADA) VALUES (3, 5, 1, 1, 'N')"));
    abreConvenios();
    vaiPara(QStringLiteral("PREFEITURA"));

    // Refused with the database's own message.
    QStringList mensagens = exclui();
    // Two texts mean that the question was answered and the deletion then failed; a deletion that
    // works leaves the question alone.
    ASSERT_EQ(mensagens.size(), 2);
    EXPECT_EQ(mensagens[0], QStringLiteral("Deseja excluir este convênio?"));
    EXPECT_TRUE(mensagens[1].contains(QStringLiteral("FK_CLIENTES_CONVENIOS"))) << mensagens[1].toStdString();
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM CONVENIOS")), 2);
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM DESCONTOCONVENIOSUBSECAO")), 1);

    // With the setting, one customer still owing keeps them all.
    db.execute(QStringLiteral("UPDATE PADRAO SET EXCLUICLIENTESCONVENIO = 'Y'"));
    // José owes 10,00 and Maria nothing. His debt alone must keep Maria too, along with her row in
    // PESAUTOR.
    parcela(13, QDate(2026, 1, 10), 1000, 0);
    mensagens = exclui();
    ASSERT_EQ(mensagens.size(), 2);
    EXPECT_TRUE(mensagens[1].contains(retaguarda::TCadAss::MensagemContasEmAberto)) << mensagens[1].toStdString();
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 3);
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM PESAUTOR")), 1);
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM CONVENIOS")), 2);

    // Settled, they go with it, with their persons and its discounts.
    db.execute(QStringLiteral("UPDATE PARCELADECOMPRA SET VALORPAGO = VALOR, VALORRESTANTE = 0"));
    mensagens = exclui();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Deseja excluir este convênio?")});
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM CONVENIOS")), 1);
    // Ana, of the other agreement, is the one left.
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 1);
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM PESAUTOR")), 0);
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM DESCONTOCONVENIOSUBSECAO")), 0);
}

// The link to an agreement is either empty or the key of one that exists. Zero does not stand for
// "no agreement": it is refused just as the unknown 9 is.
TEST_F(ConveniosTest, ACustomerNamesAnAgreementThatExists)
{
    convenio(3, 30, QStringLiteral("PREFEITURA"));
    EXPECT_THROW(cliente(12, QStringLiteral("MARIA DA SILVA"), std::int64_t(9)), std::exception);
    EXPECT_THROW(cliente(12, QStringLiteral("MARIA DA SILVA"), std::int64_t(0)), std::exception);
    cliente(12, QStringLiteral("MARIA DA SILVA"), std::int64_t(3));
    cliente(13, QStringLiteral("JOSÉ PEREIRA"));
    // Maria on her third attempt and José, who was given no agreement at all.
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 2);
}

// The agreement's customers as the list prints them: the PDF of the laser
// layout, and the bytes of the dot-matrix pages on a file port.
TEST_F(ConveniosTest, TheCustomerListPrintsOnLaserAndDotMatrix)
{
    // The printed bytes are compared with a stored file at the end, so the clock is held still: a
    // date or time on the page must not change from run to run.
    Clock::Fixed relogio(QDateTime(QDate(2026, 3, 20), QTime(14, 30)));
    convenio(3, 30, QStringLiteral("PREFEITURA"));
    cliente(12, QStringLiteral("MARIA DA SILVA"), std::int64_t(3));
    cliente(13, QStringLiteral("JOSÉ PEREIRA"), std::int64_t(3));
    cliente(14, QStringLiteral("ANA LIMA"));
    db.execute(QStringLiteral("UPDATE CLIENTES SET CIC = '529.982.247-25', RG = '12.345.678-9' WHERE CODIGO = 12"));
    // This computer prints on its dot-matrix printer.
    DolveroConfig(dm.pastaPrograma()).setImprimeMatricial(true);
    // The printer setting is written before the window opens, and the window comes up with its
    // dot-matrix button already checked.
    TConvenios &form = abreConvenios();
    EXPECT_TRUE(form.RBMatricial->isChecked());
    vaiPara(QStringLiteral("PREFEITURA"));
    form.PageControl1->setCurrentIndex(TConvenios::Conveniados);
    // Ana belongs to no agreement and is not counted.
    ASSERT_EQ(form.QConveniados->quantidade(), 2);

    ScratchDir saida;
    const QString pdf = QDir(saida.path()).filePath(QStringLiteral("conveniados.pdf"));
    // The laser list is built straight from the rows the window shows, without going through its
    // print button.
    retaguarda::listaConveniados(QStringLiteral("PREFEITURA"), form.QConveniados->linhas()).relatorio().salvaPdf(pdf);
    const QString texto = textoDasPaginas(pdf).join(QString());
    for (const char *parte : {"CLIENTES CONVENIADOS", "Convênio: PREFEITURA", "JOSÉ PEREIRA", "MARIA DA SILVA",
                              "529.982.247-25", "12.345.678-9", "Total de clientes:"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("ANA LIMA")));

    // "Matricial" sends the pages to the port of dolvero.ini (from their
    // preview).
    const QString porta = QDir(saida.path()).filePath(QStringLiteral("LPT1.prn"));
    // The port is a plain path in the scratch folder, so what would go to the printer ends in a
    // file that can be read back.
    DolveroConfig(dm.pastaPrograma()).setPortaMatricial(porta);
    MessageRecorder mensagens;
    // The second handler is for dialogs that are not message boxes: it prints from the preview,
    // without which nothing would reach the port.
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), test::imprimeDaPreviaMatricial);
    QTest::mouseClick(form.BtnImprimir, Qt::LeftButton);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    QFile impresso(porta);
    ASSERT_TRUE(impresso.open(QIODevice::ReadOnly));
    QFile esperado(test::caminhoFonte(DOLVERO_CONVENIOS_DADOS "/conveniados.prn"));
    ASSERT_TRUE(esperado.open(QIODevice::ReadOnly)) << esperado.fileName().toStdString();
    // The whole file is compared, so a change in spacing or in a control byte fails here and the
    // stored file has to change with it.
    EXPECT_EQ(impresso.readAll(), esperado.readAll());
}

} // namespace
