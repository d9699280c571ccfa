#pragma once

#include "common/cadastro/FormularioCadastro.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace dolvero::test {

// The back-office module on a fresh shop, one window of the finance area
// open at a time, the message boxes answered by `respostas` and recorded.
class Financeiro : public ModuloRetaguarda
{
protected:
    void SetUp() override
    {
        ModuloRetaguarda::SetUp();
        db.execute(QStringLiteral("UPDATE PADRAO SET ENTERPARAPESQUISAR = 'N'"));
    }

    void TearDown() override
    {
        delete janela.data();
        deletePendingWindows();
    }

    // The window as the menu opens it.
    template <class Janela>
    Janela &abre()
    {
        delete janela.data();
        auto *form = new Janela(dm, &principal);
        janela = form;
        mostraAtiva(*form);
        mensagens.asked.clear();
        return *form;
    }

    // A register declared as data, as the menu opens it.
    FormularioCadastro &abre(const RegistroSimples &registro)
    {
        delete janela.data();
        auto *form = new FormularioCadastro(dm, registro, &principal);
        janela = form;
        mostraAtiva(*form);
        mensagens.asked.clear();
        return *form;
    }

    static void digita(QLineEdit *edit, const QString &texto)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, texto);
    }

    static void clica(QAbstractButton *botao) { QTest::mouseClick(botao, Qt::LeftButton); }

    std::int64_t conta(const QString &sql)
    {
        return *db.query(sql).front().integer(QStringLiteral("N"));
    }

    // Supplier, account and ledger items for the entries.
    void fornecedor(std::int64_t codigo, const QString &nome)
    {
        db.execute(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, NOME) VALUES (?, ?)"), {codigo, nome});
    }
    void conta(std::int64_t codigo, const QString &descricao)
    {
        db.execute(QStringLiteral("INSERT INTO CONTASFINANCEIRAS (CODIGO, DESCRICAO) VALUES (?, ?)"),
                   {codigo, descricao});
    }
    void lancamento(std::int64_t codigo, const QString &nome, const QString &tipo)
    {
        db.execute(QStringLiteral("INSERT INTO LANCAMENTOSFINANCEIROS (CODIGO, NOME, TIPO) VALUES (?, ?, ?)"),
                   {codigo, nome, tipo});
    }

    QWidget principal;
    QPointer<QWidget> janela;
    DialogHost::ScopedAnswers respostas{mensagens.answerer()};
};

} // namespace dolvero::test
