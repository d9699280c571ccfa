// "Geração do Arquivo do SINTEGRA" as a user finds it: Fiscal > Geração do
// SINTEGRA from the main window, by keys, the messages answered.

#include "backoffice/principal/TF_Menu.h"
#include "backoffice/sintegra/FormulariosSintegra.h"
#include "backoffice/sintegra/TSintegra.h"
#include "backoffice/sintegra/UFuncoesSintegra.h"
#include "common/processo/Clock.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"
#include "tests/backoffice/sintegra/BibliotecaSintegra.h"
#include "tests/backoffice/sintegra/LojaSintegra.h"
#include "tests/support/CaminhosTeste.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

const QString ArquivoDoMes = QStringLiteral("SINTEGRA_022024.TXT");

// The caption of a menu or item without its "&".
QString legendaSemAtalho(const QString &texto)
{
    return QString(texto).remove(u'&');
}

// The main window of a shop with the fixture's month, its Sintegra library
// beside the program, an employee with every right, today 15/03/2024.
class TSintegraDoMenu : public test::ModuloRetaguarda
{
protected:
    void SetUp() override
    {
        ModuloRetaguarda::SetUp();
        loja.prepara();
        test::instalaSintegra(dm.pastaPrograma());
        registraFormulariosSintegra();
        db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, CADASTRO, ADMINISTRADOR, RELATORIOS, "
                                  "FINANCEIROS, ESTOQUE, FISCAL, CANCELAMENTOS) "
                                  "VALUES (700, 'MARIA', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y')"));
        dm.iniciaSessao(UsuarioSessao{700, QStringLiteral("MARIA"), {}});
        menu = new TF_Menu(dm);
        test::MessageRecorder nenhuma;
        DialogHost::ScopedAnswers respostas(nenhuma.answerer());
        menu->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_TRUE(nenhuma.asked.empty()) << nenhuma.texts().join(u'|').toStdString();
    }

    void TearDown() override
    {
        delete menu.data();
        test::deletePendingWindows();
        while (SintegraCarregada())
            LiberaDllSintegra();
    }

    // Fiscal > Geração do SINTEGRA by keys, as a person without a mouse
    // does: ALT+C opens the first menu, the right arrow walks to "Fiscal",
    // the down arrow to the item, ENTER opens the form, which `conduz`
    // drives; the messages shown are answered and kept.
    void abreSintegra(const std::function<void(TSintegra &)> &conduz)
    {
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &form) {
            auto *sintegra = qobject_cast<TSintegra *>(&form);
            ASSERT_NE(sintegra, nullptr) << form.metaObject()->className();
            ASSERT_EQ(form.windowTitle(), QStringLiteral("Geração do Arquivo do SINTEGRA"));
            ASSERT_TRUE(SintegraCarregada());
            conduz(*sintegra);
        });
        menu->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu.data()));
        QTest::keyClick(menu.data(), Qt::Key_C, Qt::AltModifier);
        const auto aberto = [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };
        for (int passo = 0; aberto() && legendaSemAtalho(aberto()->title()) != u"Fiscal" && passo < 10; ++passo)
            QTest::keyClick(aberto(), Qt::Key_Right);
        ASSERT_TRUE(aberto() && legendaSemAtalho(aberto()->title()) == u"Fiscal");
        QMenu *fiscal = aberto();
        for (int passo = 0; !(fiscal->activeAction() && legendaSemAtalho(fiscal->activeAction()->text())
                                                             == u"Geração do SINTEGRA")
                            && passo < 20;
             ++passo)
            QTest::keyClick(fiscal, Qt::Key_Down);
        ASSERT_TRUE(fiscal->activeAction());
        QTest::keyClick(fiscal, Qt::Key_Return);
        EXPECT_FALSE(SintegraCarregada());
    }

    static void digita(QLineEdit *campo, const QString &texto)
    {
        campo->setFocus(Qt::TabFocusReason);
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, texto);
    }

    static void aperta(QAbstractButton *botao)
    {
        botao->setFocus(Qt::TabFocusReason);
        QTest::keyClick(botao, Qt::Key_Space);
    }

    QString arquivo() const { return QDir(dm.pastaPrograma()).filePath(ArquivoDoMes); }

    test::sintegra::LojaSintegra loja{db};
    Clock::Fixed hoje{QDate(2024, 3, 15)};
    QPointer<TF_Menu> menu;
};

// The month with one invoice of each kind and a day of the fiscal printer,
// the inventory at the end of the year before: the fixture's file, the
// success said and the form closed.
TEST_F(TSintegraDoMenu, TheMonthsFileFromTheMenuIsTheFixturesFile)
{
    loja.mesDoArquivoModelo();
    bool fechou = false;
    abreSintegra([&](TSintegra &f) {
        EXPECT_TRUE(f.RBNormal->isChecked());
        EXPECT_TRUE(f.RBNaoGerar->isChecked());
        EXPECT_FALSE(f.MaskEditData->isEnabled());
        EXPECT_EQ(f.MaskEditData->text(), QStringLiteral("15/03/2024"));
        digita(f.MaskEditMes, QStringLiteral("022024"));
        aperta(f.RBAnoAnterior);
        ASSERT_TRUE(f.RBAnoAnterior->isChecked());
        aperta(f.BtnGerar);
        EXPECT_EQ(f.LblStatus->text(), QStringLiteral("Gerando o Registro Tipo 90"));
        EXPECT_EQ(f.Gauge->value(), f.Gauge->maximum());
        fechou = !f.isVisible() && f.result() == QDialog::Accepted;
    });
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Arquivo gerado com sucesso!!!")});
    EXPECT_TRUE(fechou);
    const QList<QByteArray> esperadas = test::sintegra::linhasDoArquivo(test::caminhoFonte(test::sintegra::ArquivoModelo));
    const QList<QByteArray> escritas = test::sintegra::linhasDoArquivo(arquivo());
    ASSERT_EQ(escritas.size(), esperadas.size());
    for (qsizetype i = 0; i < escritas.size(); ++i)
        EXPECT_EQ(escritas[i].toStdString(), esperadas[i].toStdString()) << "line " << i + 1;
}

// A month or an inventory date that is not a date says so with the focus on
// it; a record the library refuses shows its message; each time the button
// can be pressed again, the form stays open and no file is written.
TEST_F(TSintegraDoMenu, WhatStopsTheFileIsToldAndTheFormIsReadyAgain)
{
    test::sintegra::Nota nota;
    nota.data = QDate(2024, 2, 15);
    nota.numero = 31;
    nota.documento = "12.ABC.345/01DE-35";
    nota.nome = "FORNECEDOR NOVO SA";
    nota.itens = {{test::sintegra::P1, "1", "10", "Isenta"}};
    loja.registra(nota);

    QStringList vistas;
    abreSintegra([&](TSintegra &f) {
        const auto gera = [&](QWidget *focoEsperado) {
            mensagens.asked.clear();
            aperta(f.BtnGerar);
            EXPECT_TRUE(f.isVisible());
            EXPECT_TRUE(f.BtnGerar->isEnabled());
            if (focoEsperado) {
                EXPECT_EQ(QApplication::focusWidget(), focoEsperado);
            }
            ASSERT_EQ(mensagens.asked.size(), 1u);
            vistas << mensagens.asked[0].text;
        };
        digita(f.MaskEditMes, QStringLiteral("132024"));
        gera(f.MaskEditMes);
        digita(f.MaskEditMes, QStringLiteral("022024"));
        aperta(f.RBOutraData);
        ASSERT_TRUE(f.MaskEditData->isEnabled());
        digita(f.MaskEditData, QStringLiteral("31022024"));
        gera(f.MaskEditData);
        aperta(f.RBNaoGerar);
        EXPECT_FALSE(f.MaskEditData->isEnabled());
        gera(nullptr);
        EXPECT_EQ(mensagens.asked[0].kind, MessageKind::Error);
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(vistas,
              (QStringList{QStringLiteral("Data Inválida!!!"), QStringLiteral("Data Inválida!!!"),
                           QStringLiteral("O leiaute do SINTEGRA não aceita o CNPJ alfanumérico 12.ABC.345/01DE-35 "
                                          "(registro 50)!!!\nNota fiscal 31 de FORNECEDOR NOVO SA")}));
    EXPECT_FALSE(QFile::exists(arquivo()));
    EXPECT_EQ(QDir(dm.pastaPrograma()).entryList({QStringLiteral("SINTEGRA*")}, QDir::Files | QDir::Hidden),
              QStringList{});
}

} // namespace
