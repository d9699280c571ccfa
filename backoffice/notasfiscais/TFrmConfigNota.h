#pragma once

#include "common/cadastro/FormularioCadastro.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace dolvero::retaguarda {

class TDatacliente;

// "Configuração de Notas Fiscais": the invoice types
// (CONFIGURACAONOTASFISCAIS) that the invoice forms offer: entry or exit,
// issued by the shop or by a third party, whether the stock moves, the
// items' price and whether it may be changed, and the four CFOPs for items
// with and without tax substitution inside and outside the shop's state.
//
// "&Grava" refuses, in this order, an empty description, nature, issuer,
// stock choice, price and price-change choice, each with its message
// ("O campo DESCRIÇÃO não pode estar em branco!!!" ...) and the focus on it;
// the CFOPs may stay empty. "&Exclui" beeps before its question.
//
// While a type is being edited or inserted, the form does not close, and
// says nothing, until its description, nature, issuer, stock choice and
// four CFOPs are all filled (or the edit is saved or cancelled); then it
// asks about the pending change as every register does.
//
// The small button beside each CFOP opens "Pesquisa de CFOP" (TPesqCFOP) to
// look the codes up; the code is typed into the edit.
class TFrmConfigNota : public FormularioCadastro
{
    Q_OBJECT

public:
    TFrmConfigNota(TDatacliente &dm, QWidget *parent = nullptr);

    static const QString MensagemDescricao;      // "O campo DESCRIÇÃO não pode estar em branco!!!"
    static const QString MensagemNatureza;       // "O campo NATUREZA DA NOTA ..."
    static const QString MensagemEmissor;        // "O campo EMISSOR DA NOTA ..."
    static const QString MensagemAlterarEstoque; // "O campo ALTERAR O ESTOQUE ..."
    static const QString MensagemTipoPreco;      // "O campo PREÇO DOS ITENS DA NOTA ..."
    static const QString MensagemAlteracaoPreco; // "O campo PODE ALTERAR VALOR DO ITEM ..."

    QLineEdit *DBEditDescricao;
    QComboBox *DBComboNatureza;
    QComboBox *DBComboEmissor;
    QComboBox *DBComboAlterarEstoque;
    QComboBox *DBComboTipoPreco;
    QComboBox *DBComboAlteracaoPreco;
    QLineEdit *DBEditCFOPMesmoEstado;
    QLineEdit *DBEditCFOPSTMesmoEstado;
    QLineEdit *DBEditCFOPOutroEstado;
    QLineEdit *DBEditCFOPSTOutroEstado;
    QPushButton *BtnCFOPMesmoEstado;
    QPushButton *BtnCFOPSTMesmoEstado;
    QPushButton *BtnCFOPOutroEstado;
    QPushButton *BtnCFOPSTOutroEstado;

    // The CFOP picker, modal.
    void PesquisaCFOPClick();

protected:
    bool podeFechar() override;

private:
    TDatacliente &dm_;
};

} // namespace dolvero::retaguarda
