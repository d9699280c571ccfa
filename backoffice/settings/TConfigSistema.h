#pragma once

#include "common/fb/Value.h"

#include <QDialog>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace dolvero::retaguarda {

class TDatacliente;

// "Configurações do Sistema": this computer's printer and reader keys of
// dolvero.ini ("Configuração Local") and the system options of the company
// row (the data module's TBPadrao). "&Grava" and "&Cancela" are enabled by
// a change of either; closing with them enabled asks whether to save.
class TConfigSistema : public QDialog
{
    Q_OBJECT

public:
    explicit TConfigSistema(TDatacliente &dm, QWidget *parent = nullptr);
    ~TConfigSistema() override;

    static const QString PreenchaCampos; // "É obrigatório que você preencha os campos com marcados com asterisco(*)!!!"

    // Configuração Local (dolvero.ini)
    QCheckBox *CBImprimeMatricial;   // "Computador ligado a Impressora matricial"
    QLineEdit *EdtPortaMatricial;
    QCheckBox *CBLeitorSerial;       // "Computador ligado a um leitor serial"
    QLineEdit *EdtPortaLeitorSerial;

    // PADRAO
    QLineEdit *DBEDiretorioFotos;
    QCheckBox *DBCBExcluiClientesConvenio;
    QCheckBox *DBCBBloqNovosMed;
    QCheckBox *DBCBNaoAtualizaLaboratorio;
    QCheckBox *DBCBDescontoPesagem;
    QCheckBox *DBCBNaoExibeDesconto;     // ticked stores 'N' in EXIBEDESCONTOPRODUTO
    QCheckBox *DBCBSelecionaVendedor;
    QCheckBox *DBCBBloqueiaEstoqueNegativo;
    QCheckBox *DBCBSenhaCaixa;
    QCheckBox *DBCBSenhaCancPreVenda;
    QCheckBox *DBCBBloqueiaPreVendaCaixa;
    QButtonGroup *DBRGComprovantes;      // NUMEROCOMPROVANTESECF 0 to 3
    QButtonGroup *DBRGModoPesquisa;      // ENTERPARAPESQUISAR: 0 'N', 1 'Y'
    QLineEdit *DBELoginFarmaciaPopular;
    QLineEdit *DBESenhaFarmaciaPopular;

    QPushButton *BtnGrava;   // "&Grava"
    QPushButton *BtnCancela; // "&Cancela"

    // Reads the four keys of dolvero.ini into the controls.
    void FormCreate();
    void BtnGravaClick();
    void BtnCancelaClick();
    bool alteracoesPendentes() const;

    void reject() override;

private:
    void montaTela();
    void ligaEventos();
    void habilitaPortas();
    void habilitaBotoes(bool habilita);
    void mostraEscolhas();
    // A choice of a radio group: the row goes into edit and takes the value.
    void escolheu(const QString &coluna, const fb::Value &valor);

    TDatacliente &dm_;
    bool carregando_ = false;
};

} // namespace dolvero::retaguarda
