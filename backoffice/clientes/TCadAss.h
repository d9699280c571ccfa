#pragma once

#include "backoffice/clientes/ParcelasEmAberto.h"
#include "backoffice/servicos/FotosClientes.h"
#include "common/cadastro/FormularioCadastro.h"
#include "common/consulta/Transacao.h"

#include <QString>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace dolvero {
class DetalheCadastro;
class ListaConsulta;
} // namespace dolvero

namespace dolvero::retaguarda {

class TDatacliente;

// "Cadastro de Clientes": the customers with their personal data and
// addresses, the agreement company they buy through, the purchase limit,
// due day and block, the persons authorised to buy on their account (a
// detail register with buttons of its own), their discounts by product
// subsection, and read-only views of the account: the statement ("Ficha"),
// the slips and receipts ("Boletos") and the open instalments with their
// fines ("Prestações em aberto").
//
// The pages shown follow the current customer. A customer with any
// instalment whose remaining value is not zero (owed or a credit) is not
// deleted; one deleted takes its authorised persons and discounts with it
// (the database's rule). The photos of the customer and of the current
// person are files of the photo folder (baseFotoCliente,
// baseFotoAutorizado); with no photo folder set their buttons stay disabled.
class TCadAss : public FormularioCadastro, public FotosClientes
{
    Q_OBJECT

public:
    TCadAss(TDatacliente &dm, QWidget *parent = nullptr);
    ~TCadAss() override;

    enum Pagina { DadosPessoais, Endereco, PessoasAutorizadas, DescontoPersonalizado, Ficha, Boletos, Prestacoes };

    static const QString MensagemContasEmAberto; // "Este cliente não pode ser excluído ..."
    static const QString MensagemEmailEnviado;   // "E-mail enviado com sucesso !!!"
    static const QString MensagemEmailInvalido;  // "O E-mail do cliente é inválido !!!"
    static const QString PerguntaReimpressaoQuitada; // "Esta cobrança já está quitada. Deseja fazer a reimpressão ?"

    // "Dados Pessoais"
    QLineEdit *DBEditNome;
    QLineEdit *DBEditNascimento;
    QLineEdit *DBEditCIC;
    ListaConsulta *DBLookupConvenio;
    QPushButton *BtnLimpaConvenio; // "X"
    QLabel *ImageCliente;
    QPushButton *BtnBuscaFoto;  // "Busca a Foto"
    QPushButton *BtnExcluiFoto; // "Exclui a Foto"
    // "Pessoas Autorizadas"
    DetalheCadastro *Pessoas;
    QLineEdit *DBEditNomePessoa;
    QLineEdit *DBEditNascimentoPessoa;
    QLineEdit *DBEditCICPessoa; // "C.P.F.", typed over its mask
    QLabel *ImageAutorizado;
    QPushButton *BtnBuscaFotoAut;  // "Busca"
    QPushButton *BtnExcluiFotoAut; // "Exclui"
    // "Desconto Personalizado"
    ListaConsulta *LookupSubsecao;
    QLineEdit *EditDescontoVista; // "Desconto à Vista (%)"
    QLineEdit *EditDescontoPrazo; // "Desconto a Prazo (%)"
    QPushButton *BtnLancarDesconto;
    QPushButton *BtnExcluirDesconto;
    QTableView *GridDescontos;
    // "Ficha"
    QTableView *GridFicha;
    QPushButton *BtnDetalhesFicha; // "Detalhes..."
    // "Boletos"
    QTableView *GridBoletos;
    QTableView *GridRecibos;
    QPushButton *BtnDetalheCobranca; // "Exibir Detalhes da Cobrança"
    QPushButton *BtnReimprimir;      // "Reimprimir Boleto"
    QPushButton *BtnEnviarEmail;     // "Enviar Boleto por E-mail"
    // "Prestações em aberto"
    QRadioButton *RBTodas;    // "Mostra todas as parcelas"
    QRadioButton *RBVencidas; // "Somente parcelas vencidas"
    QRadioButton *RBAVencer;  // "Somente parcelas a vencer"
    QTableView *GridParcelas;
    QLabel *LabelTotalCompras;
    QLabel *LabelMulta;
    QLabel *LabelTotalConta;
    QPushButton *BtnDetalhesParcela; // "Detalhes..."

    Consulta *TBPesAutor;
    Consulta *TBDescontoClientes;
    Consulta *QConvenios;
    Consulta *QSubsecoes;
    Consulta *QFicha;
    Consulta *QBoletos;
    Consulta *QRecibos;
    Consulta *QParcelas;

    // The handlers, as the buttons run them.
    void DepNovoClick();
    void DepGravaClick();
    void DepCancelaClick();
    void DepExcluiClick();
    void LimpaConvenioClick();
    void LancarDescontoClick();
    void ExcluirDescontoClick();
    void DetalhesFichaClick();
    void DetalheCobrancaClick();
    void ReimprimirClick();
    void EnviarEmailClick();
    void DetalhesParcelaClick();
    void BuscaFotoClick(bool autorizado);
    void ExcluiFotoClick(bool autorizado);
    // The open instalments after their fines were brought up to today.
    void MostraParcelas();
    FiltroParcelas filtroParcelas() const;
    TotaisParcelas totais() const { return totais_; }

    // FotosClientes
    const Consulta *clientesDaFoto() const override { return &consulta(); }
    const Consulta *autorizadosDaFoto() const override { return TBPesAutor; }
    void mostraFotoCliente(const QImage *foto) override;
    void mostraFotoAutorizado(const QImage *foto) override;

protected:
    void excluiRegistro() override;
    void aoMudarDePagina(int pagina) override;
    void showEvent(QShowEvent *event) override;

private:
    void montaDadosPessoais();
    void montaEndereco();
    void montaPessoas();
    void montaDescontos();
    void montaFicha();
    void montaBoletos();
    void montaParcelas();
    // The current customer's code; none without a saved current customer.
    std::optional<std::int64_t> clienteAtual() const;
    // The pages and photos of the current customer, unless it is being edited.
    void mostraClienteAtual();
    // Shows the page again for the current customer.
    void atualizaPagina(int pagina);
    void atualizaFotos();
    void mostraFoto(QLabel *imagem, QPushButton *busca, QPushButton *exclui, const QImage *foto, bool temArquivo);
    void CIC_Exit();
    bool haPastaFotos() const;

    TDatacliente &dm_;
    Transacao transacaoMulta_;
    Consulta *ProcRetornaDebito;
    TotaisParcelas totais_;
    QString pastaFotos_;
};

} // namespace dolvero::retaguarda
