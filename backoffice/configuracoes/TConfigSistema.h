#pragma once

#include "backoffice/configuracoes/FormularioPadrao.h"
#include "common/fb/Value.h"

#include <QString>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace dolvero::retaguarda {

// "Configurações do Sistema": this computer's printer and reader keys of
// dolvero.ini ("Configuração Local") and the system options of the company
// row (the window's TBPadrao). "&Grava" and "&Cancela" are enabled by
// a change of either; closing with them enabled asks whether to save.
class TConfigSistema : public FormularioPadrao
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

    // Reads the four keys of dolvero.ini into the controls.
    void FormCreate();
    bool BtnGravaClick() override;
    void BtnCancelaClick() override;

protected:
    // Pending while "&Grava" is enabled.
    bool alteracoesPendentes() const override;
    // Refused, with PreenchaCampos, while there is no company row.
    bool podeFechar() override;

private:
    void montaTela();
    void ligaEventos();
    void habilitaPortas();
    void mostraEscolhas();
    // A choice of a radio group: the row goes into edit and takes the value.
    void escolheu(const QString &coluna, const fb::Value &valor);
};

} // namespace dolvero::retaguarda
