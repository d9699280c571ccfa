#pragma once

#include "common/configuracao/DolveroConfig.h"
#include "pos/dados/TDatacliente.h"
#include "pos/dialogos/TFrmMensagem.h"
#include "pos/dialogos/TSenhaGerente.h"
#include "pos/principal/FormulariosPDV.h"
#include "pos/venda/TPDV.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/pos/venda/CaixaDeTeste.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace dolvero::test {

// The checkout with a sale screen that a test shows and drives by keys.
// Message boxes are answered with OK and kept; the password prompts are
// answered with the right password (the manager's, unless senhasGerente says
// otherwise); the message panel is kept and closed
// with ENTER; any other form goes to `outroFormulario`.
class TelaDeVenda : public ::testing::Test, public CaixaDeTeste
{
protected:
    explicit TelaDeVenda(DbMode modo = DbMode::Embedded) : CaixaDeTeste(modo) {}

    void TearDown() override
    {
        pdv.reset();
        deletePendingWindows();
    }

    DialogHost::FormDriver driver()
    {
        return [this](QDialog &form) {
            if (auto *senha = qobject_cast<pos::TSenhaGerente *>(&form)) {
                senhas.push_back(senha->modo());
                const bool operador = senha->modo() == pos::TSenhaGerente::Modo::Operador;
                bool certa = true;
                if (!operador) {
                    motivosSenha << senha->Label3->text();
                    if (!senhasGerente.empty()) {
                        certa = senhasGerente.front();
                        senhasGerente.pop_front();
                    }
                }
                QTest::keyClicks(senha->Edit1, !certa ? QStringLiteral("errada")
                                                      : operador ? QStringLiteral("op99") : QStringLiteral("Gerente1"));
                QTest::keyClick(senha->Edit1, Qt::Key_Return);
            } else if (auto *painel = qobject_cast<pos::TFrmMensagem *>(&form)) {
                paineis << painel->mensagem();
                QTest::keyClick(painel, Qt::Key_Return);
            } else if (outroFormulario) {
                outroFormulario(form);
            } else {
                ADD_FAILURE() << "unexpected form " << form.metaObject()->className();
            }
        };
    }

    // Creates the sale screen, with the program's forms registered as the
    // start-up registers them, and shows it, up to the idle panel.
    void abreTela()
    {
        pos::RegistraFormulariosPDV();
        pdv = std::make_unique<pos::TPDV>(dm);
        pdv->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(pdv->TelaPronta);
        pdv->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pdv.get()));
    }

    // From the idle panel to page 0.
    void iniciaVenda()
    {
        tecla(Qt::Key_Return);
        ASSERT_TRUE(pdv->paginaMostrada(pos::TPDV::PaginaItens));
    }

    // A key pressed by the operator: it goes to the control that has the focus.
    void tecla(Qt::Key key)
    {
        QWidget *alvo = pdv->focusWidget() ? pdv->focusWidget() : pdv.get();
        QTest::keyClick(alvo, key);
    }

    // Rows of a work table, per terminal.
    std::int64_t linhas(const QString &tabela, int caixa)
    {
        return *db.query(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE CAIXA = ?").arg(tabela),
                         {std::int64_t(caixa)})
                    .front()
                    .integer(QStringLiteral("N"));
    }

    // A row in each of the four work tables of a terminal.
    void pagamentosEmAndamento(int caixa)
    {
        db.execute(QStringLiteral("INSERT INTO AUXCHEQUES (CAIXA, BANCO, VALOR) VALUES (?, '001', 20)"),
                   {std::int64_t(caixa)});
        db.execute(QStringLiteral("INSERT INTO AUXCARTAO (CAIXA, BANDEIRA, VALORTOTAL) VALUES (?, 'VISA', 15)"),
                   {std::int64_t(caixa)});
        db.execute(QStringLiteral("INSERT INTO AUXPARCELAMENTO (CAIXA, VENCIMENTO, VALOR) VALUES (?, ?, 30)"),
                   {std::int64_t(caixa), QDate(2024, 6, 10)});
    }

    QStringList textos() const { return mensagens.texts(); }

    MessageRecorder mensagens;
    std::vector<pos::TSenhaGerente::Modo> senhas;
    // The manager's password is typed right, unless the next answer here is
    // false (a wrong password); the reason each prompt showed.
    std::deque<bool> senhasGerente;
    QStringList motivosSenha;
    QStringList paineis;
    std::function<void(QDialog &)> outroFormulario;
    DialogHost::ScopedAnswers respostas{mensagens.answerer(), driver()};
    std::unique_ptr<pos::TPDV> pdv;
};

} // namespace dolvero::test
