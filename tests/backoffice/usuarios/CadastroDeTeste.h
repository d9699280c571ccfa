#pragma once

#include "backoffice/usuarios/TFuncionarios.h"
#include "common/login/UsuarioSessao.h"
#include "common/seguranca/Password.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

#include <memory>

namespace dolvero::test {

// The back office's main window: records whether it was closed.
class JanelaPrincipal : public QWidget
{
public:
    bool fechada = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        fechada = true;
        QWidget::closeEvent(event);
    }
};

// The shop database with its administrator logged in to the back office, and
// the employee register opened from the main window.
class CadastroDeTeste : public ModuloRetaguarda
{
protected:
    void SetUp() override
    {
        ModuloRetaguarda::SetUp();
        administrador = entraComoAdministrador();
    }

    void TearDown() override
    {
        delete form.data();
        deletePendingWindows();
    }

    // An employee written straight into the table.
    std::int64_t cadastra(const QString &nome, const QString &senha)
    {
        const std::int64_t codigo = ++ultimo_;
        db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, SENHA, PDV) VALUES (?, ?, ?, 'Y')"),
                   {codigo, nome, hashPassword(senha)});
        return codigo;
    }

    retaguarda::TFuncionarios &abre()
    {
        form = new retaguarda::TFuncionarios(dm, &principal);
        mostraAtiva(*form);
        return *form;
    }

    // Moves the register to the employee, through the grid.
    void vaiPara(const QString &nome)
    {
        ASSERT_TRUE(form->consulta().localiza(QStringLiteral("NOME"), nome)) << nome.toStdString();
    }

    void digita(QLineEdit *edit, const QString &texto)
    {
        form->PageControl1->setCurrentWidget(pagina(edit));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, texto);
    }

    static QWidget *pagina(QWidget *controle)
    {
        QWidget *w = controle;
        while (w && !qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            w = w->parentWidget();
        return w;
    }

    fb::Row funcionario(std::int64_t codigo)
    {
        return db.query(QStringLiteral("SELECT * FROM FUNCIONARIOS WHERE CODIGO = ?"), {codigo}).front();
    }

    std::int64_t quantos()
    {
        return *db.query(QStringLiteral("SELECT COUNT(*) AS N FROM FUNCIONARIOS")).front().integer(QStringLiteral("N"));
    }

    JanelaPrincipal principal;
    QPointer<retaguarda::TFuncionarios> form;
    std::int64_t administrador = 0;

private:
    std::int64_t ultimo_ = 100;
};

} // namespace dolvero::test
