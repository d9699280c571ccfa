#pragma once

#include "backoffice/configuracoes/FormularioPadrao.h"

#include <QString>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace dolvero::retaguarda {

class CertificadosDigitais;

// "Configuração de Nota Fiscal Eletrônica": what the NF-e forms read: the
// serial number of the signing certificate and the last NF-e number (the
// company row, the window's TBPadrao) and the account NF-e are mailed from
// (the first row of CONFIGURACAOEMAIL, TBConfigEMail, made at the first
// change when there is none). Any change enables "&Grava" and "&Cancela",
// which save or drop the changes of both rows; closing with changes pending
// asks whether to save them. The certificate button chooses the
// certificate among those of the program's certificate store
// (TFrmSelecionaCertificado); its serial number is saved by "&Grava".
class TFrmConfigNFE : public FormularioPadrao
{
    Q_OBJECT

public:
    explicit TFrmConfigNFE(TDatacliente &dm, QWidget *parent = nullptr);
    ~TFrmConfigNFE() override;

    // "O número da última nota fiscal não pode ser menor que %1, ..."
    static const QString UltimaNotaAbaixoDaMaior;

    Consulta &TBConfigEMail;
    // The highest number an NF-e holds, read at each save.
    Consulta &QMaiorNumeroNFE;

    // "Configuração do Certificado Digital"
    QLineEdit *DBENumeroSerie;     // NUMEROSERIECERTIFICADO
    QPushButton *sbtnGetCert;      // the certificate choice
    // "Configuração de Numeração da Nota Fiscal"
    QLineEdit *DBEUltimaNFE;       // ULTIMANFEGERADA
    // "Configuração do Email para envio"
    QLineEdit *DBEServidor;        // SERVIDOR
    QLineEdit *DBEPorta;           // PORTA
    QLineEdit *DBEUsuario;         // USUARIO
    QLineEdit *DBESenha;           // SENHA, shown as '*'
    QLineEdit *DBEEmail;           // EMAIL, the sender's address
    QLineEdit *DBEAssunto;         // ASSUNTONFE
    QPlainTextEdit *DBMemoTexto;   // CORPONFE
    QCheckBox *DBCBRequerSSL;      // REQUERSSL

    // Posts whichever row is being changed. A last NF-e number below the
    // highest an NF-e holds is refused, naming that number, and nothing is
    // saved.
    bool BtnGravaClick() override;
    void BtnCancelaClick() override;
    // Opens the certificate choice; a certificate chosen goes into
    // NUMEROSERIECERTIFICADO, none changes nothing.
    void sbtnGetCertClick();

protected:
    bool alteracoesPendentes() const override;

private:
    void montaTela();
    void IB_Edit7Change();

    std::unique_ptr<CertificadosDigitais> certificados_;
};

} // namespace dolvero::retaguarda
