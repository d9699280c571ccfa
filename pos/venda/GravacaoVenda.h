#pragma once

#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"
#include "common/fb/Value.h"
#include "common/dinheiro/Money.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace dolvero::pos {

class QuadroVenda;
class TDatacliente;

// The values a sale procedure takes from the sale screen and the blackboard.
struct DadosVenda
{
    int caixa = 0;
    int preVenda = 0;
    int codigoCliente = 0;
    QString nomeCliente;      // up to 60 characters
    QString documentoCliente; // without punctuation (ExtraiDocumento), up to 14
    int codigoAtendente = 0;
    Money valorDinheiro;      // the cash handed over
    bool farmaciaPopular = false;
    int solicitacao = 0;
    QString pbm;              // "FARM.POPULAR", "E-PHARMA" or empty
    // The fiscal coupon a programme sale was confirmed with: the programme's
    // sale row keeps it, as the reversal sends it back. 0: none.
    int cupomFiscalPrograma = 0;
    std::optional<int> idSessao; // the terminal's open till session

    QString nomeEntrega;      // 60
    QString telefoneEntrega;  // 13
    QString enderecoEntrega;  // 60
    QString bairroEntrega;    // 25
    QString cidadeEntrega;    // 30
    int setorEntrega = 0;
    Money trocoEntrega;

    // Credit sale only.
    Money entrada;
    int numeroParcelas = 0;
    int classeCobranca = 0;
    int convenio = 0;

    // The customer (for a cash sale) and the delivery data of the
    // blackboard, trimmed and cut to the columns they go to. The customer's
    // code is 0 when the key is absent or holds -1.
    void leQuadro(const QuadroVenda &quadro);
};

// A receipt of a customer's instalments.
struct DadosBaixa
{
    int caixa = 0;
    int codigoCliente = 0;
    QDate diaDebito; // the server's date the receipt window showed the debt for
    Money valorPago;
    Money multaManual;
    Money valorDinheiro;
    QString seletivo = QStringLiteral("N");
    std::optional<int> idSessao;
};

// The payment of an agreement remittance.
struct DadosBaixaConvenio
{
    int caixa = 0;
    int remessa = 0;
    Money valorDinheiro;
    std::optional<int> idSessao;
};

// A sale as it was recorded: its number, its document number and its rows.
struct VendaGravada
{
    int codigoVenda = 0;
    int numeroCoo = 0;
    // VENDAS rows of the sale in their order (SEQUENCIAL, CODIGOPRODUTO,
    // PRODUTO, QUANTIDADE, VALORUNITARIO, SUBTOTAL, DESCONTO, VALORTOTAL,
    // DATA, HORA, NUMEROCOO).
    std::vector<fb::Row> itens;
    // Open instalments of a credit sale (VENCIMENTO, VALOR).
    std::vector<fb::Row> parcelas;
};

// Records the terminal's sale or receipt through the sale procedures. Each
// recording runs on one explicit transaction: the procedure, then the
// recorded rows read back and compared with the work rows they came from;
// the transaction is committed only when they agree, so a sale is either
// recorded whole and consistent or not at all. A try lost to another
// terminal's write (a stock row it held and committed) is rolled back and
// the whole transaction run again, read-back included (RepeteTransacao),
// under the same sale and document numbers. Every failure shows its message
// (the database's own text for a refusing procedure) and leaves nothing
// written; a lost connection is raised instead, for the program's error
// handler (TPDV::TrataErros).
class GravacaoVenda : public QObject
{
    Q_OBJECT

public:
    static const QString NumeroSerieVenda;   // "NAOFISCAL"
    static const QString NumeroSerieRecibo;  // "NÃO FISCAL"
    static const QString Inconsistencia;     // shown when the read-back disagrees

    explicit GravacaoVenda(TDatacliente &dm, QObject *parent = nullptr);

    Transacao IBTProcVenda;
    Consulta ProcVendaVista;
    Consulta ProcVendaPrazo;
    Consulta ProcBaixa;
    Consulta ProcBaixaConvenio;
    Consulta TBNumeros;       // a new sale number and document number
    Consulta TBTrabalho;      // the terminal's work rows: count and total
    Consulta TBItensVenda;    // the recorded rows of a sale
    Consulta TBParcelasPrazo; // the open instalments of a sale
    Consulta QCupomPrograma;  // the coupon of a programme sale's row
    Consulta TBVendedor;      // an employee's name
    Consulta TBClienteComprovante; // a customer's control number and agreement

    // The receipt's salesperson line: "|VENDEDOR(A): " + code + " - " + name
    // when the code is one employee's, else empty.
    QString LinhaVendedor(int codigo);
    // What a credit sale's receipt shows of its customer: MATRICULA and, when
    // the customer has an agreement, the agreement's name.
    struct ClienteComprovante
    {
        QString matricula;
        std::optional<QString> convenio;
    };
    ClienteComprovante dadosCliente(int codigo);

    // The open till session of the terminal (IDSESSAO); none when closed.
    std::optional<int> sessaoAberta(int caixa);

    std::optional<VendaGravada> gravaVendaVista(const DadosVenda &dados);
    std::optional<VendaGravada> gravaVendaPrazo(const DadosVenda &dados);
    bool gravaBaixa(const DadosBaixa &dados);
    bool gravaBaixaConvenio(const DadosBaixaConvenio &dados);

private:
    std::optional<VendaGravada> grava(Consulta &procedimento, const DadosVenda &dados, bool aPrazo);
    // One try of each recording. `numeros` holds the sale's numbers once the
    // first try has drawn them.
    std::optional<VendaGravada> tentaGravar(Consulta &procedimento, const DadosVenda &dados, bool aPrazo,
                                            VendaGravada &numeros);
    bool tentaGravarBaixa(const DadosBaixa &dados);
    bool tentaGravarBaixaConvenio(const DadosBaixaConvenio &dados);
    void parametrosDaVenda(Consulta &procedimento, const DadosVenda &dados, const VendaGravada &venda, bool aPrazo);

    TDatacliente &dm_;
};

} // namespace dolvero::pos
