// The windows over the slips already generated, driven by keys on the shop
// database: the undo of the range's open charges that the next run charges
// again, with the class check box and the refusals that undo nothing (the
// window closes in every case); the second copy of a range of slips.

#include "backoffice/cobranca/GeracaoCobranca.h"
#include "backoffice/cobranca/MontaBoleto.h"
#include "backoffice/cobranca/TDesfazCob.h"
#include "backoffice/cobranca/TSegundaVia.h"
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "common/dados/ModuloDados.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::TDesfazCob;
using retaguarda::TSegundaVia;

namespace {

const QDate Vencimento(2030, 2, 10);

class BoletosGerados : public ModuloRetaguarda
{
protected:
    void SetUp() override
    {
        ModuloRetaguarda::SetUp();
        db.execute(QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, CODIGOBOLETO, LAYOUTBANCO, "
                                  "CODIGOCEDENTE) VALUES (104, '1234-5', 'CAIXA', 104, ?, '0987654321')"),
                   {retaguarda::LayoutCaixaSemRegistro});
        db.execute(QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, CODIGOBOLETO) "
                                  "VALUES (1, '99', 'OUTRO', 1)"));
        db.execute(QStringLiteral("INSERT INTO CLASSESDECOBRANCA (CODIGO, NOME, DEBITOAUTOMATICO) VALUES (5, 'LOJA', 'N')"));
        db.execute(QStringLiteral("INSERT INTO CLASSESDECOBRANCA (CODIGO, NOME, DEBITOAUTOMATICO) VALUES (6, 'OBRA', 'N')"));
        const std::vector<std::pair<int, int>> clientes{{12, 5}, {13, 5}, {14, 6}};
        for (const auto &[cliente, classe] : clientes) {
            db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, ?)"),
                       {std::int64_t(cliente), QStringLiteral("CLIENTE %1").arg(cliente)});
            db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, VENCIMENTO, "
                                      "VALOR, VALORPAGO, VALORRESTANTE, CLASSECOBRANCA) VALUES (?, ?, 'VENDA', "
                                      "'2030-01-10', 50, 0, 50, ?)"),
                       {std::int64_t(cliente), std::int64_t(cliente), std::int64_t(classe)});
        }
        db.execute(QStringLiteral("ALTER SEQUENCE GEN_COBRANCAS_BOLETO RESTART WITH 12344"));
        cobra({12, 13}); // 104B012345 and 104B012346
        cobra({14}, 6);  // 104B012347, a run of class 6
        // Customer 13 paid his slip.
        db.execute(QStringLiteral("UPDATE COBRANCAS SET QUITADO = 'Y' WHERE CODIGO = 13"));
        db.execute(QStringLiteral("UPDATE PARCELADECOMPRA SET VALORPAGO = VALOR, VALORRESTANTE = 0 "
                                  "WHERE CODIGOCLIENTE = 13"));
    }

    void TearDown() override
    {
        for (QPointer<QWidget> &f : janelas)
            delete f.data();
        deletePendingWindows();
    }

    void cobra(std::initializer_list<int> clientes, int classe = 0)
    {
        const auto conta = retaguarda::LeContaCobranca(dm.IBDolvero, 104, QStringLiteral("1234-5"));
        retaguarda::FiltroCobranca f;
        f.inicial = QDate(2030, 1, 1);
        f.final = QDate(2030, 1, 31);
        f.vencimento = Vencimento;
        f.classe = classe;
        for (int c : clientes)
            retaguarda::CobraCliente(dm.IBDolvero, conta, f, c);
    }

    template <class Janela = TDesfazCob>
    Janela &abre()
    {
        auto *form = new Janela(dm, &principal);
        janelas.push_back(form);
        mostraAtiva(*form);
        return *form;
    }

    // Types the due dates, picks the bank "104 - CAIXA - 1234-5" when asked
    // and presses "Desfaz"; the messages shown.
    QStringList desfaz(TDesfazCob &form, const char *de, const char *ate, bool banco = true,
                       const char *classe = nullptr)
    {
        MessageRecorder mensagens;
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        if (banco)
            form.IB_LookupCombo1->setCurrentIndex(form.IB_LookupCombo1->findText(QStringLiteral("104 - CAIXA - 1234-5")));
        retype(form.MaskEdit1, QString::fromLatin1(de));
        retype(form.MaskEdit2, QString::fromLatin1(ate));
        if (classe) {
            QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
            form.IB_LookupCombo2->setCurrentIndex(form.IB_LookupCombo2->findText(QString::fromLatin1(classe)));
        }
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
        return mensagens.texts();
    }

    QString cobrancas()
    {
        QStringList r;
        for (const fb::Row &l : db.query(QStringLiteral("SELECT CODIGO || ':' || BOLETO AS C FROM COBRANCAS "
                                                         "ORDER BY CODIGO, BOLETO")))
            r << l.string(QStringLiteral("C"));
        return r.join(QLatin1Char(','));
    }

    QWidget principal;
    std::vector<QPointer<QWidget>> janelas;
};

const QString Todas = QStringLiteral("12:104B012345,13:104B012346,14:104B012347");

// The window offers every account and class by name, starts with the whole
// code range; the class check box turns its lookup on.
TEST_F(BoletosGerados, TheWindowStartsWithTheWholeRangeAndEveryAccount)
{
    TDesfazCob &form = abre();
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("000000"));
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("999999"));
    ASSERT_EQ(form.IB_LookupCombo1->count(), 2);
    EXPECT_EQ(form.IB_LookupCombo1->itemText(0), QStringLiteral("104 - CAIXA - 1234-5"));
    EXPECT_EQ(form.IB_LookupCombo1->itemText(1), QStringLiteral("1 - OUTRO - 99"));
    EXPECT_EQ(form.IB_LookupCombo2->itemText(0), QStringLiteral("LOJA"));
    EXPECT_FALSE(form.IB_LookupCombo2->isEnabled());
    QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
    EXPECT_TRUE(form.IB_LookupCombo2->isEnabled());
}

// An undo by keys removes the range's open charges and keeps the settled
// one; the next run charges the freed instalments on new slips. With the
// class box only that class's charge goes.
TEST_F(BoletosGerados, AnUndoFreesTheOpenChargesForTheNextRun)
{
    EXPECT_EQ(desfaz(abre(), "01022030", "28022030", true, "OBRA"), QStringList{TDesfazCob::MensagemSucesso});
    EXPECT_EQ(cobrancas(), QStringLiteral("12:104B012345,13:104B012346"));

    EXPECT_EQ(desfaz(abre(), "10022030", "10022030"), QStringList{TDesfazCob::MensagemSucesso});
    EXPECT_EQ(cobrancas(), QStringLiteral("13:104B012346"));
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) AS N FROM PARCELADECOMPRA WHERE BOLETO IS NOT NULL"))
                  .front().integer(QStringLiteral("N")),
              1);

    cobra({12, 13, 14});
    EXPECT_EQ(cobrancas(), QStringLiteral("12:104B012348,13:104B012346,14:104B012349"));
}

// A refused procedure (no bank chosen) shows the failure message with the
// database's text; a malformed code or date is refused before anything
// runs. Nothing is undone and the window closes.
TEST_F(BoletosGerados, ARefusedUndoShowsWhyAndUndoesNothing)
{
    {
        const QStringList mensagens = desfaz(abre(), "01022030", "28022030", false);
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_TRUE(mensagens[0].startsWith(ModuloDados::MensagemFalhaOperacao)) << mensagens[0].toStdString();
        EXPECT_TRUE(mensagens[0].contains(QStringLiteral("Informe a faixa de códigos, o banco e o período de vencimento!!!")))
            << mensagens[0].toStdString();
    }
    EXPECT_EQ(desfaz(abre(), "01022030", "  /  /    "), QStringList{TDesfazCob::MensagemDataInvalida});
    EXPECT_EQ(desfaz(abre(), "31022030", "28022030"), QStringList{TDesfazCob::MensagemDataInvalida});
    {
        TDesfazCob &form = abre();
        retype(form.Edit2, QStringLiteral("abc"));
        EXPECT_EQ(desfaz(form, "01022030", "28022030"), QStringList{TDesfazCob::MensagemCodigoInvalido});
    }
    EXPECT_EQ(cobrancas(), Todas);
}

// The second copy upper-cases the typed range and previews, one page each,
// the slips whose identity lies in it; the window then closes.
TEST_F(BoletosGerados, TheSecondCopyPrintsTheSlipsOfTheRangeUpperCased)
{
    struct Caso
    {
        const char *de, *ate;
        QStringList clientes;
    };
    const std::vector<Caso> casos{
        {"104b012345", "104b012346", {QStringLiteral("CLIENTE 12"), QStringLiteral("CLIENTE 13")}},
        {"104B012347", "104B999999", {QStringLiteral("CLIENTE 14")}},
        {"104B012346", "104B012346", {QStringLiteral("CLIENTE 13")}},
        {"1'04B", "104B012344", {}},
    };
    for (const Caso &c : casos) {
        TSegundaVia &form = abre<TSegundaVia>();
        EXPECT_EQ(form.Edit1->text(), TSegundaVia::TextoInicial);
        EXPECT_EQ(form.Edit1->toolTip(), TSegundaVia::Dica);
        retype(form.Edit1, QString::fromLatin1(c.de));
        retype(form.Edit2, QString::fromLatin1(c.ate));
        EXPECT_EQ(form.Edit1->text(), QString::fromLatin1(c.de).toUpper());
        MessageRecorder mensagens;
        QStringList nomes;
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &janela) {
            auto &previa = dynamic_cast<VisualizacaoRelatorio &>(janela);
            for (const auto &pagina : previa.paginas()) {
                const QStringList textos = pagina.textos();
                for (const QString &t : textos)
                    if (t.startsWith(QStringLiteral("CLIENTE ")) && !nomes.contains(t))
                        nomes << t;
                if (!c.clientes.isEmpty()) {
                    EXPECT_TRUE(textos.contains(QStringLiteral("CAIXA"))) << c.de;
                }
            }
            if (!c.clientes.isEmpty()) { // an empty range shows an empty page
                EXPECT_EQ(previa.paginas().size(), std::size_t(c.clientes.size())) << c.de;
            }
            janela.reject();
        });
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(nomes, c.clientes) << c.de;
        EXPECT_EQ(mensagens.texts(), QStringList{}) << c.de;
        EXPECT_FALSE(form.isVisible()) << c.de;
    }
}

} // namespace
