#pragma once

#include "common/cadastro/FormularioCadastro.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

#include <vector>

namespace dolvero {
class Consulta;
class VinculoCampo;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Cadastro de Bancos": the shop's bank accounts with what the slip run, the
// automatic-debit remittance and the return files need, and, on a page of its
// own with its own "Grava" and "Cancela", the shop's e-mail settings (the
// first row of CONFIGURACAOEMAIL) with which slips are mailed. DELETE in a
// layout list empties it (the account has no such layout). Closing asks
// about the account's pending changes, then about the e-mail settings'.
class TBanco : public FormularioCadastro
{
    Q_OBJECT

public:
    TBanco(TDatacliente &dm, QWidget *parent = nullptr);

    static const QString PerguntaSalvarBoletos; // "Deseja salvar as alterações das configurações de boletos ?"
    static const QString PerguntaSalvarEmail;   // "Deseja salvar as alterações das configurações de email ?"
    enum Pagina { Boletos, DebitoAutomatico, Email };

    Consulta &email() const { return email_; }

    QComboBox *LayoutCobranca;   // LAYOUTBANCO
    QComboBox *LayoutRetorno;    // LAYOUTRETORNO
    QComboBox *LayoutRemessa;    // DEBAUTLAYOUTEMISSAO
    QComboBox *LayoutRetornoDebito; // DEBAUTLAYOUTRETORNO
    // "Envio por Email".
    QLineEdit *EdtAssunto;
    QLineEdit *EdtServidor;
    QLineEdit *EdtEmail;
    QLineEdit *EdtPorta;
    QLineEdit *EdtUsuario;
    QLineEdit *EdtSenha;
    QPlainTextEdit *MemoCorpo;
    QComboBox *CbAnexo;
    QPushButton *BtnGravaEmail;   // "Grava"
    QPushButton *BtnCancelaEmail; // "Cancela"

    void GravaEmail();
    void CancelaEmail();

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;
    void aoFechar() override;

private:
    void emailMudou();
    void mostraCorpo();
    void atualizaBotoesEmail();

    Consulta &email_;
    std::vector<VinculoCampo *> vinculosEmail_;
    bool mostrando_ = false;
};

} // namespace dolvero::retaguarda
