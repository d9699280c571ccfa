#pragma once

#include "common/cadastro/FormularioCadastro.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace dolvero {
class ListaConsulta;
class TipoImpressao;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Cadastro de Empresas Conveniadas": the agreement companies through which
// customers buy on account and are charged by remittance, with their
// discounts and sale blocks by product subsection and the list of their
// customers ("Conveniados") with its printout.
//
// "Código" (CODIGOINTERNO) is required and names the agreement's remittance
// file: two agreements never share it. Deleting an agreement that still has
// customers is refused with the database's message, unless the company's
// setting deletes them with it (the database's rule).
class TConvenios : public FormularioCadastro
{
    Q_OBJECT

public:
    TConvenios(TDatacliente &dm, QWidget *parent = nullptr);

    enum Pagina { DadosDaEmpresa, Conveniados, Descontos };

    // "Dados da Empresa"
    QLineEdit *DBEditCodigo;
    QLineEdit *DBEditNome;
    // "Conveniados"
    QTableView *GridConveniados;
    TipoImpressao *GBTipoImpressao; // "Tipo de Impressão"
    QRadioButton *RBLaser;          // "Laser ou Tinta"
    QRadioButton *RBMatricial;      // "Matricial"
    QPushButton *BtnImprimir;       // "Imprimir"
    // "Descontos Personalizados"
    ListaConsulta *LookupSubsecao; // "Desconto por Subclasse"
    QLineEdit *EditDescVista;      // "Desc.Vista"
    QLineEdit *EditDescPrazo;      // "Desc.Prazo"
    QPushButton *BtnAdicionarDesconto;
    QPushButton *BtnExcluirDesconto;
    QTableView *GridSubsecoes;

    Consulta *TBConvSecao;
    Consulta *QConveniados;
    Consulta *QSubsecoes;

    void AdicionarDescontoClick();
    void ExcluirDescontoClick();
    // The "Bloquear Venda" box of the current subsection row: 'Y' becomes
    // 'N', anything else 'Y', saved at once.
    void BloquearVendaClick();
    void ImprimirClick();

protected:
    void valida() override;
    void showEvent(QShowEvent *event) override;

private:
    void montaDados();
    void montaConveniados();
    void montaDescontos();
    // The subsection discounts and the customers of the current agreement.
    void atualizaDetalhes();

    TDatacliente &dm_;
};

} // namespace dolvero::retaguarda
