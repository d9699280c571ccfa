#pragma once

#include "common/cadastro/FormularioCadastro.h"

class QLineEdit;
class QPlainTextEdit;

namespace dolvero::retaguarda {

class TDatacliente;

// "Cadastro de Fornecedores": the suppliers (FORNECEDORES), searched by code
// or name ("Digite o código ou nome do fornecedor").
//
// "&Grava" checks, in this order, each refusal with the check's message and
// the focus on its field: the state ("Estado", kept in capitals) as a state
// code; the document ("C.N.P.J. / C.P.F."): 14 characters are checked as a
// CNPJ (digits and capital letters, the last two digits), 11 as a CPF, any
// other count is "Documento Inválido!!!"; the state registration ("Insc.
// Estadual") against the state. The registration is then written as its
// state writes it ("ISENTO", in any case, stays as typed) and the row posted.
//
// The document is kept as its characters without punctuation and shown as
// 000.000.000-00 or 00.000.000/0000-00 (letters in their places) except
// while it is being typed. '-', '.' and '/' are not taken from the keyboard
// in the document and the registration.
class TFornecedor : public FormularioCadastro
{
    Q_OBJECT

public:
    TFornecedor(TDatacliente &dm, QWidget *parent = nullptr);

    // "Documento Inválido!!!"
    static const QString MensagemDocumentoInvalido;

    // "Preenchimento Obrigatório"
    QLineEdit *DBEditRazaoSocial;
    QLineEdit *DBEditNome;
    QLineEdit *DBEditEstado;
    QLineEdit *DBEditCGC;
    QLineEdit *DBEditInscricaoEstadual;
    // "Preenchimento Opcional"
    QLineEdit *DBEditCEP;
    QLineEdit *DBEditTelefone;
    QLineEdit *DBEditCelular;
    QPlainTextEdit *DBMemoObservacao;

protected:
    void valida() override;
    bool eventFilter(QObject *alvo, QEvent *event) override;

private:
    QString texto(const QString &campo) const;
};

} // namespace dolvero::retaguarda
