#pragma once

#include "backoffice/configuracoes/FormularioPadrao.h"
#include "common/consulta/Consulta.h"

#include <QString>

class QComboBox;
class QLineEdit;

namespace dolvero::retaguarda {

// "Dados da Empresa": the company's identity in the company row (the
// window's TBPadrao), its city chosen from MUNICIPIOS of the chosen state.
// "&Grava" and "&Cancela" are enabled while the row is being edited.
// "&Grava" checks the data in a fixed order and stops at the first failure
// with its message, the focus on the field; it then writes the city's name
// into CIDADE and posts. Closing with pending changes asks whether to save
// them: Sim saves (a refused check keeps the form open), Não drops them.
class TDadosEmpresa : public FormularioPadrao
{
    Q_OBJECT

public:
    explicit TDadosEmpresa(TDatacliente &dm, QWidget *parent = nullptr);
    ~TDadosEmpresa() override;

    static const QStringList Estados; // the 27 state abbreviations

    QLineEdit *DBERazaoSocial;
    QLineEdit *DBENome;
    QLineEdit *DBEEndereco;
    QLineEdit *DBENumero;
    QLineEdit *DBEComplemento;
    QLineEdit *DBEBairro;
    QComboBox *DBCBEstado;       // ESTADO
    QComboBox *DBLCBCidade;      // MUNICIPIOS.ID = CODIGOMUNICIPIO
    QLineEdit *DBECep;
    QLineEdit *DBECgc;
    QLineEdit *DBEInscricaoEstadual;
    QLineEdit *DBEInscricaoMunicipal;
    QLineEdit *DBEContato;
    QLineEdit *DBETelefone;
    QLineEdit *DBEFax;
    QLineEdit *DBEEmail;
    QLineEdit *DBENomeContabilista;
    QLineEdit *DBECpfContabilista;
    QLineEdit *DBECrcContabilista;

    // The cities of the chosen state.
    Consulta &QMunicipios;

    // "&Grava": true when the row was posted.
    bool BtnGravaClick() override;
    void BtnCancelaClick() override;

private:
    void ligaEventos();
    void DataSourceStateChange();
    // The city list of the chosen state (read again when the state
    // changed) with the row's city selected.
    void mostraCidade();
    void DBLCBCidadeClick();
    void estadoEscolhido();
    // The first check that fails: its message and the control to focus.
    QWidget *dadoRecusado(QString &mensagem) const;

    QString estadoDaLista_;
    bool listaLida_ = false;
};

} // namespace dolvero::retaguarda
