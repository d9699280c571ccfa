#pragma once

#include "common/dinheiro/Money.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/DialogHost.h"

#include <QMainWindow>
#include <QString>

#include <functional>

class QAction;
class QMenu;

namespace dolvero::fb {
class Row;
}

namespace dolvero::retaguarda {

class TDatacliente;

// The back office's main window: a maximized window under the main menu,
// from which every form of the back office opens. It is made hidden by the
// start-up and shown by the login dialog. When it first shows it disables
// the menus that the session user's rights deny and insists on the
// company's mandatory data. Closing it ("Sair" or its close box) first
// closes every open form as its own close box does, so that a register with
// a pending edit asks "Deseja salvar as alterações ?"; a form that stays open
// (Cancelar, a refused save) keeps the program open. Then it disconnects the
// database, which ends the program. Ending on SIGTERM asks nothing.
class TF_Menu : public QMainWindow
{
    Q_OBJECT

public:
    static const QString Titulo; // "BREVATINA - Sistema de Gerenciamento de Drogarias"

    explicit TF_Menu(TDatacliente &dm, QWidget *parent = nullptr);
    ~TF_Menu() override;

    // Opens the form of a class with at most one instance (see
    // dolvero::ChamaFormulario): an open one is brought forward modeless
    // whatever the mode, unless it is shown modally, when it is left alone;
    // a new one is shown as the mode says. The back office's forms open
    // each other through it.
    static ModalResult ChamaFormulario(const QString &classe, ModoFormulario modo,
                                       const std::function<void(QWidget &)> &prepara = {});
    // Whether a form of the class (or of a class derived from it) is open.
    static bool EncontraFormulario(const QString &classe);
    // The value cut toward zero to two decimals (12,349 gives 12,34).
    static Money TruncaValor(Money valor);
    // 11 digits masked as a CPF, 14 characters as a CNPJ (alphanumeric ones
    // too); anything else as it came (text::backoffice::MascaraCNPJCPF).
    static QString MascaraCNPJCPF(const QString &texto);

    // The top-level menus.
    QMenu *Cadastro1;   // "&Cadastro"
    QMenu *Relatrios1;  // "&Relatórios"
    QMenu *Estoque3;    // "Estoque"
    QMenu *MenuCaixa;   // "Financeiro"
    QMenu *Fiscal1;     // "Fiscal"
    QMenu *Integraes1;  // "Integrações"
    QMenu *Configura;   // "Con&figurações"
    QMenu *Ajuda1;      // "&Ajuda"

    // The items that rights disable one by one, and those with handlers of
    // their own; every item is a child of the window named as here.
    QAction *Funcionrios1;                       // "F&uncionários"
    QAction *Despesas1;                          // "Receitas e Despesas"
    QAction *ChequesRecebidos1;                  // "Cheques Recebidos"
    QAction *FechamentodoCaixa1;                 // "Apuração de Caixa"
    QAction *CadastrodeNotasFiscais1;            // "Cadastro de Notas Fiscais"
    QAction *GerararquivodoSINTEGRA1;            // "Geração do SINTEGRA"
    QAction *CancelarVendavista1;                // "Cancelar Venda à vista"
    QAction *CancelarVendaaPrazo1;               // "Cancelar Venda a Prazo"
    QAction *CancelarRecebimento1;               // "Cancelar Recebimento"
    QAction *CancelamentoExclusodeNotasFiscais1; // "Manutenção de Notas Fiscais"
    QAction *CancelarVendas1;                    // "Cancelar Vendas"
    QAction *Corrigirinconsistnciadealquotas1;   // "Corrigir inconsistência de alíquotas"
    QAction *Calculadora1;                       // "Calculadora"
    QAction *Sair1;                              // "Sai&r"

    // An item by its name; null when there is none.
    QAction *item(const QString &nome) const;

    // Disables what the employee's rights deny: a right denies only when its
    // column holds exactly "N" (NULL leaves the items enabled).
    void aplicaDireitos(const fb::Row &funcionario);
    // The company's mandatory data: when blank, says so and opens the
    // company-data form once; when still blank after it, says that the
    // program will close and closes the window. False when it closed.
    bool verificaDadosEmpresa();

    // Handlers with more to do than open one form.
    void Sair1Click();
    void FechamentodoCaixa1Click();
    void Corrigirinconsistnciadealquotas1Click();
    void Calculadora1Click();
    // The price export and import, reached by no menu item.
    void ExportaPrecosClick();
    void ImportaPrecosClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void montaMenu();
    void FormShow();
    void FormClose();
    // Closes the open forms one by one; false as soon as one stays open.
    bool fechaFormularios();
    // Opens a form that works with the Sintegra library, between a load and
    // a release of it.
    void ChamaFormularioSintegra(const QString &classe, ModoFormulario modo);
    // The NF-e files check of the three NF-e items: the schemas in the folder
    // `Schemas` beside the program, downloaded ("Schemas.PC") when missing;
    // false when they could not be had (the message shown).
    bool VerificaArquivosNFe();

    TDatacliente &dm_;
    bool formShowFeito_ = false;
};

// The program's main window; null before it is made and after it goes.
extern TF_Menu *F_Menu;

} // namespace dolvero::retaguarda
