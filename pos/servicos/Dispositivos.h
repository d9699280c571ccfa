#pragma once

#include "common/dinheiro/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <vector>

namespace dolvero::pos {

// The devices of a checkout that the data module holds. This build drives
// none of them: the sale screen runs in its non-fiscal module, the drawer and
// the card terminal are not connected. Each is an interface with an inactive
// implementation, which a build for a device replaces.

// What the fiscal printer says it is doing, numbered as its driver numbers
// the states: not initialised (not active), unknown, free for a new
// document, a coupon selling items, a coupon taking payments, a report (or a
// linked receipt) open, blocked until midnight after the Z reduction, a Z
// reduction or an X reading required, a non-fiscal receipt open.
enum class EstadoECF {
    NaoInicializada = 0,
    Desconhecido = 1,
    Livre = 2,
    Venda = 3,
    Pagamento = 4,
    Relatorio = 5,
    Bloqueada = 6,
    RequerZ = 7,
    RequerX = 8,
    NaoFiscal = 9,
};

// A tax rate the printer is programmed with: its position (from 1), its type
// ('T' ICMS, 'S' service tax), the rate in percent and what it totalled today.
struct AliquotaECF
{
    int indice = 0;
    QChar tipo = QLatin1Char('T');
    Money aliquota;
    Money total;
};

// What the printer tells about itself, for its row in table ECF. Texts as
// the printer gives them; a value it cannot give is empty (or an invalid
// date and time).
struct IdentificacaoECF
{
    QString marca;
    QString modelo;
    QString cnpj;
    QString ie;
    QString numeroCadNacional;
    QString chave;
    QString numeroUsuario;  // the user's order number on the printer
    QString numeroCaixa;    // the printer's number in the shop
    QString cooInicial;
    QDateTime dataHoraSoftwareBasico;
    QString versaoSoftwareBasico;
};

// The fiscal printer (ECF). It is set while inactive (configura) and then
// activated, which opens its port. Every command raises std::runtime_error
// with the printer's (or the port's) reason when it is refused; an inactive
// printer refuses them all. Counters are texts as the printer gives them
// (blank when it cannot); amounts are the printer's, two decimals.
class ImpressoraFiscal
{
public:
    virtual ~ImpressoraFiscal() = default;

    // --- Connection ---
    virtual bool ativa() const = 0;
    // The names of the driver's models, in its order.
    virtual QStringList modelos() const = 0;
    // Model (one of modelos()), port ("COM1"), speed and time-out in
    // seconds; the printer is deactivated first.
    virtual void configura(const QString &modelo, const QString &porta, int velocidade, int timeoutSegundos) = 0;
    virtual QString porta() const = 0;
    virtual int velocidade() const = 0;
    virtual void ativar() = 0;
    virtual void desativar() = 0;
    // Looks for the printer on the ports and speeds the driver knows; true
    // when found, with porta() and velocidade() where it answered.
    virtual bool detecta() = 0;
    // Whether the printer, when it does not answer, asks through OnMsgRetentar
    // before giving up.
    virtual bool retentar() const = 0;
    virtual void setRetentar(bool retentar) = 0;
    // Lines the printer keeps in its buffer and feeds between coupons.
    virtual void setLinhasBuffer(int linhas) = 0;
    virtual int linhasEntreCupons() const = 0;
    virtual void setLinhasEntreCupons(int linhas) = 0;

    // --- What it reports ---
    virtual EstadoECF estado() const = 0;
    virtual QString numeroSerie() const = 0;
    virtual IdentificacaoECF identificacao() const = 0;
    virtual QString numeroCOO() const = 0; // document counter
    virtual QString numeroCCF() const = 0; // fiscal coupon counter
    virtual QString numeroGNF() const = 0; // general non-fiscal counter
    virtual QString numeroCRG() const = 0; // management report counter
    virtual QString numeroCDC() const = 0; // credit/debit receipt counter
    virtual QString numeroCRZ() const = 0; // Z reduction counter
    virtual QString numeroCRO() const = 0; // restart counter
    virtual Money grandeTotal() const = 0;
    virtual Money vendaBruta() const = 0;
    virtual QDateTime dataHora() const = 0;
    virtual QDate dataMovimento() const = 0;
    // The programmed rates with today's totals, read again at each call.
    virtual std::vector<AliquotaECF> aliquotas() const = 0;
    // Today's totals of the fixed totalisers.
    virtual Money totalSubstituicaoTributaria() const = 0;
    virtual Money totalIsencao() const = 0;
    virtual Money totalNaoTributado() const = 0;
    virtual Money totalDescontos() const = 0;
    virtual Money totalAcrescimos() const = 0;
    virtual Money totalCancelamentos() const = 0;
    virtual Money totalNaoFiscal() const = 0;

    // --- Fiscal coupon ---
    virtual void IdentificaConsumidor(const QString &documento, const QString &nome, const QString &endereco) = 0;
    virtual void AbreCupom() = 0;
    // aliquota: the rate's code ("18 T", "FF", "II", "NN"); desconto: an
    // amount off the item.
    virtual void VendeItem(const QString &codigo, const QString &descricao, const QString &aliquota,
                           Quantity quantidade, Money valorUnitario, Money desconto, const QString &unidade) = 0;
    // A discount (negative) or surcharge (positive) on the coupon.
    virtual void SubtotalizaCupom(Money descontoAcrescimo, const QString &mensagem) = 0;
    virtual void EfetuaPagamento(const QString &formaPagamento, Money valor, const QString &observacao,
                                 bool vinculado) = 0;
    virtual void FechaCupom(const QString &observacao) = 0;
    // The open coupon, or the last one.
    virtual void CancelaCupom() = 0;

    // --- Non-fiscal receipt ---
    virtual void AbreNaoFiscal(const QString &documento) = 0;
    virtual void RegistraItemNaoFiscal(const QString &totalizador, Money valor, const QString &observacao) = 0;
    virtual void SubtotalizaNaoFiscal(Money descontoAcrescimo, const QString &mensagem) = 0;
    virtual void EfetuaPagamentoNaoFiscal(const QString &formaPagamento, Money valor, const QString &observacao) = 0;
    virtual void FechaNaoFiscal(const QString &observacao = {}) = 0;
    virtual void CancelaNaoFiscal() = 0;
    // A whole non-fiscal receipt of one item paid at once.
    virtual void NaoFiscalCompleto(const QString &totalizador, Money valor, const QString &formaPagamento,
                                   const QString &observacao) = 0;

    // --- Reports and linked receipts ---
    virtual void AbreRelatorioGerencial(int indice) = 0;
    virtual void LinhaRelatorioGerencial(const QString &linhas) = 0;
    // A whole management report of the lines, in copies.
    virtual void RelatorioGerencial(const QStringList &linhas, int vias) = 0;
    virtual void AbreCupomVinculado(const QString &coo, const QString &formaPagamento, Money valor) = 0;
    virtual void LinhaCupomVinculado(const QString &linhas) = 0;
    // Closes the report or linked receipt open.
    virtual void FechaRelatorio() = 0;
    virtual void PulaLinhas(int linhas) = 0;
    virtual void CortaPapel() = 0;
    virtual void LeituraX() = 0;
    virtual void ReducaoZ(const QDateTime &dataHora) = 0;

    // --- Events, answered by the data module's handlers ---
    // The printer is busy (the message says with what).
    std::function<void(const QString &mensagem)> OnMsgAguarde;
    std::function<void()> OnMsgPoucoPapel;
    // The printer does not answer: true tries again, false gives up (the
    // command then raises).
    std::function<bool()> OnMsgRetentar;
    // Before a coupon opens.
    std::function<void()> OnAntesAbreCupom;

};

// The drawer's models: none, the drawer wired to the fiscal printer, and the
// two serial drawers.
enum class ModeloGaveta { Nenhum, ImpressoraFiscal, SerialGarbo, SerialMenno };

// The cash drawer. It is set while inactive (configura) and then activated,
// which opens its connection (the port, or the fiscal printer).
class GavetaDinheiro
{
public:
    virtual ~GavetaDinheiro() = default;
    virtual bool ativa() const = 0;
    // Deactivates the drawer and sets its model, its serial port (serial
    // models) and the fiscal printer it is wired to (that model).
    virtual void configura(ModeloGaveta modelo, const QString &porta, ImpressoraFiscal *impressora) = 0;
    // The drawer answers "open" with the inverted signal.
    virtual void setSinalInvertido(bool invertido) = 0;
    // Opens the drawer's connection; raises std::runtime_error with the
    // reason when it cannot.
    virtual void ativar() = 0;
    virtual void desativar() = 0;
    // What an active drawer reports: open (true) or closed.
    virtual bool gavetaAberta() = 0;
    virtual void abreGaveta() = 0;
};

// The card-payment client's managers, numbered as the client numbers them.
enum class TipoTef {
    Dial = 1,
    Disc = 2,
    Hiper = 3,
    CliSiTef = 4,
    GPU = 5,
    VeSPague = 6,
    Banese = 7,
};

// A transaction the manager answered: its amount, the card's network and
// its number (NSU).
struct RespostaTef
{
    Money valor;
    QString rede;
    QString nsu;
};

// What a cheque query sends besides the amount.
struct ConsultaChequeTef
{
    QString cmc7;
    QString tipoPessoa; // "F" or "J"
    QString documento;  // digits
    QDate data;
    QString banco;
    QString agencia;
    QString agenciaDC;
    QString conta;
    QString contaDC;
    QString cheque;
    QString chequeDC;
    QString compensacao;
};

// The exchange files of a dial-up manager (temporary, request, status and
// response files; the manager's program).
struct ArquivosTef
{
    QString temporario;
    QString requisicao;
    QString status;
    QString resposta;
    QString programa;
};

// How the client is set: a build that connects a manager reads these.
struct ConfiguracaoTef
{
    int numeroMaximoCartoes = 3;
    bool autoFinalizarCupom = false;
    int esperaSTS = 9; // seconds
    ArquivosTef dial{QStringLiteral("C:\\TEF_DIAL\\req\\intpos.tmp"), QStringLiteral("C:\\TEF_DIAL\\req\\intpos.001"),
                     QStringLiteral("C:\\TEF_DIAL\\resp\\intpos.sts"), QStringLiteral("C:\\TEF_DIAL\\resp\\intpos.001"),
                     QStringLiteral("C:\\TEF_DIAL\\tef_dial.exe")};
    ArquivosTef disc{QStringLiteral("C:\\TEF_Disc\\req\\intpos.tmp"), QStringLiteral("C:\\TEF_Disc\\req\\intpos.001"),
                     QStringLiteral("C:\\TEF_Disc\\resp\\intpos.sts"), QStringLiteral("C:\\TEF_Disc\\resp\\intpos.001"),
                     QStringLiteral("C:\\TEF_Disc\\tef_Disc.exe")};
    ArquivosTef hiper{QStringLiteral("c:\\HiperTEF\\req\\IntPos.tmp"), QStringLiteral("C:\\HiperTEF\\req\\IntPos.001"),
                      QStringLiteral("C:\\HiperTEF\\resp\\IntPos.sts"), QStringLiteral("C:\\HiperTEF\\resp\\IntPos.001"),
                      QStringLiteral("C:\\HiperTEF\\HiperTEF.exe")};
    ArquivosTef gpu{QStringLiteral("C:\\TEF_GPU\\req\\intpos.tmp"), QStringLiteral("C:\\TEF_GPU\\req\\intpos.001"),
                    QStringLiteral("C:\\TEF_GPU\\resp\\intpos.sts"), QStringLiteral("C:\\TEF_GPU\\resp\\intpos.001"),
                    QStringLiteral("C:\\TEF_GPU\\GPU.exe")};
    // The program is the response backup; the movement backup beside it.
    ArquivosTef banese{QStringLiteral("C:\\bcard\\req\\pergunta.tmp"), QStringLiteral("C:\\bcard\\req\\pergunta.txt"),
                       QStringLiteral("C:\\bcard\\resp\\status.txt"), QStringLiteral("C:\\bcard\\resp\\resposta.txt"),
                       QStringLiteral("C:\\bcard\\resposta.txt")};
    QString baneseCopiaMovimento = QStringLiteral("C:\\bcard\\copiamovimento.txt");
    // The local service's manager.
    QString vesPagueEndereco;
    QString vesPaguePorta = QStringLiteral("60906");
    bool vesPagueTemPendencias = false;
    QString transacaoVenda = QStringLiteral("Cartao Vender");
    QString transacaoCheque = QStringLiteral("Cheque Consultar");
    QString transacaoCancelar = QStringLiteral("Administracao Cancelar");
    QString transacaoReimprimir = QStringLiteral("Administracao Reimprimir");
    QString transacaoPendente = QStringLiteral("Administracao Pendente");
};

// The card-payment client (TEF): it charges a card (CRT), queries a cheque
// (CHQ) or runs the manager's administration (ADM) through the manager of
// its kind, and keeps the sale's answered transactions pending until they
// are confirmed or cancelled. While it works it asks the program through its
// events, which the data module answers.
class ClienteTef
{
public:
    // The operations of the message event (ExibeMsg).
    enum Mensagem { opmOK = 0, opmYesNo, opmExibirMsgOperador, opmRemoverMsgOperador, opmExibirMsgCliente,
                    opmRemoverMsgCliente, opmDestaqueVia };
    // The printer commands it asks for (ComandaECF).
    enum ComandoECF { opeAbreGerencial = 0, opeFechaGerencial, opePulaLinhas, opeSubTotalizaCupom, opeFechaCupom,
                      opeFechaVinculado, opeCancelaCupom };
    // The printer's documents a receipt goes on (ComandaECFImprimeVia).
    enum Relatorio { trGerencial = 0, trVinculado = 1 };
    // What it asks the printer (InfoECF).
    enum InfoECF { ineSubTotal = 0, ineEstadoECF = 1 };
    // What CliSiTef asks a field for (CliSiTefObtemCampo).
    enum OperacaoCampo { tcString = 0, tcDouble, tcCMC7, tcBarCode };

    virtual ~ClienteTef() = default;
    virtual bool ativo() const = 0;

    // The manager used (TipoTef, 1 to 7).
    virtual int tipo() const = 0;
    virtual void setTipo(int tipo) = 0;
    virtual const ConfiguracaoTef &configuracao() const = 0;
    virtual void configura(const ConfiguracaoTef &configuracao) = 0;

    // A card sale of the amount; true when approved. formaPagamento: the
    // printer's payment form; documentoVinculado: the coupon it goes with.
    virtual bool CRT(Money valor, const QString &formaPagamento, const QString &documentoVinculado, int moeda) = 0;
    virtual bool CHQ(Money valor, const QString &formaPagamento, const QString &documentoVinculado,
                     const ConsultaChequeTef &cheque) = 0;
    virtual bool ADM(int tipo) = 0;
    // A transaction is under way.
    virtual bool ocupado() const = 0;
    // Several cards pay the sale (decided at its first one).
    virtual bool multiplosCartoes() const = 0;
    virtual void setMultiplosCartoes(bool multiplos) = 0;
    // The sale's answered transactions, the newest last.
    virtual std::vector<RespostaTef> respostasPendentes() const = 0;
    // The transaction last answered.
    virtual RespostaTef respostaAtual() const = 0;
    // Cancels the pending transactions (each announced to
    // OnAntesCancelarTransacao, all of them to OnDepoisCancelarTransacoes).
    virtual void CancelarTransacoesPendentes() = 0;
    // Whether it holds mouse and keyboard blocked; and releases them.
    virtual bool mouseTecladoBloqueados() const = 0;
    virtual void desbloqueiaMouseTeclado() = 0;
    // Gives the focus back to the program before an error is shown
    // (OnRestauraFocoAplicacao).
    virtual void RestauraFocoAplicacao() = 0;

    // --- Events, answered by the data module's handlers ---
    // Waiting for the manager's file; seconds left; interromper := true stops the wait.
    std::function<void(const QString &arquivo, int segundos, bool &interromper)> OnAguardaResp;
    // A Mensagem; resultado: the answer to opmYesNo (Yes or No) and opmOK.
    std::function<void(int operacao, const QString &mensagem, int &resultado)> OnExibeMsg;
    std::function<void(bool bloqueia, bool &tratado)> OnBloqueiaMouseTeclado;
    std::function<void(bool &tratado)> OnRestauraFocoAplicacao;
    std::function<void(bool &tratado)> OnLimpaTeclado;
    // A ComandoECF; retorno 1 done, 0 failed.
    std::function<void(int operacao, const QString &resposta, int &retorno)> OnComandaECF;
    std::function<void(const QString &indiceForma, Money valor, int &retorno)> OnComandaECFPagamento;
    std::function<void(const QString &coo, const QString &indiceForma, Money valor, int &retorno)>
        OnComandaECFAbreVinculado;
    std::function<void(int relatorio, int via, const QStringList &imagem, int &retorno)> OnComandaECFImprimeVia;
    std::function<void(int informacao, QString &resposta)> OnInfoECF;
    std::function<void(const QString &requisicao)> OnAntesFinalizarRequisicao;
    std::function<void(const std::vector<RespostaTef> &pendentes)> OnDepoisConfirmarTransacoes;
    std::function<void(const RespostaTef &pendente)> OnAntesCancelarTransacao;
    std::function<void(const std::vector<RespostaTef> &pendentes)> OnDepoisCancelarTransacoes;
    // CliSiTef: a menu of options ("value:text"); item := the chosen one's
    // position in opcoes; voltar := the operator went back.
    std::function<void(const QString &titulo, const QStringList &opcoes, int &item, bool &voltar)>
        OnCliSiTefExibeMenu;
    // CliSiTef: a field; tipoCampo as CliSiTef numbers it (500: the
    // manager's password), operacao an OperacaoCampo.
    std::function<void(const QString &titulo, int minimo, int maximo, int tipoCampo, int operacao,
                       QString &resposta, bool &digitado, bool &voltar)>
        OnCliSiTefObtemCampo;
};

// Reports itself not initialised and refuses every command.
class ImpressoraFiscalInativa final : public ImpressoraFiscal
{
public:
    static const QString NaoAtiva; // "Impressora fiscal não está ativa"

    bool ativa() const override { return false; }
    QStringList modelos() const override { return {}; }
    void configura(const QString &, const QString &, int, int) override {}
    QString porta() const override { return {}; }
    int velocidade() const override { return 0; }
    void ativar() override { recusa(); }
    void desativar() override {}
    bool detecta() override { return false; }
    bool retentar() const override { return false; }
    void setRetentar(bool) override {}
    void setLinhasBuffer(int) override {}
    int linhasEntreCupons() const override { return 0; }
    void setLinhasEntreCupons(int) override {}

    EstadoECF estado() const override { return EstadoECF::NaoInicializada; }
    QString numeroSerie() const override { recusa(); }
    IdentificacaoECF identificacao() const override { recusa(); }
    QString numeroCOO() const override { recusa(); }
    QString numeroCCF() const override { recusa(); }
    QString numeroGNF() const override { recusa(); }
    QString numeroCRG() const override { recusa(); }
    QString numeroCDC() const override { recusa(); }
    QString numeroCRZ() const override { recusa(); }
    QString numeroCRO() const override { recusa(); }
    Money grandeTotal() const override { recusa(); }
    Money vendaBruta() const override { recusa(); }
    QDateTime dataHora() const override { recusa(); }
    QDate dataMovimento() const override { recusa(); }
    std::vector<AliquotaECF> aliquotas() const override { recusa(); }
    Money totalSubstituicaoTributaria() const override { recusa(); }
    Money totalIsencao() const override { recusa(); }
    Money totalNaoTributado() const override { recusa(); }
    Money totalDescontos() const override { recusa(); }
    Money totalAcrescimos() const override { recusa(); }
    Money totalCancelamentos() const override { recusa(); }
    Money totalNaoFiscal() const override { recusa(); }

    void IdentificaConsumidor(const QString &, const QString &, const QString &) override { recusa(); }
    void AbreCupom() override { recusa(); }
    void VendeItem(const QString &, const QString &, const QString &, Quantity, Money, Money,
                   const QString &) override
    {
        recusa();
    }
    void SubtotalizaCupom(Money, const QString &) override { recusa(); }
    void EfetuaPagamento(const QString &, Money, const QString &, bool) override { recusa(); }
    void FechaCupom(const QString &) override { recusa(); }
    void CancelaCupom() override { recusa(); }
    void AbreNaoFiscal(const QString &) override { recusa(); }
    void RegistraItemNaoFiscal(const QString &, Money, const QString &) override { recusa(); }
    void SubtotalizaNaoFiscal(Money, const QString &) override { recusa(); }
    void EfetuaPagamentoNaoFiscal(const QString &, Money, const QString &) override { recusa(); }
    void FechaNaoFiscal(const QString &) override { recusa(); }
    void CancelaNaoFiscal() override { recusa(); }
    void NaoFiscalCompleto(const QString &, Money, const QString &, const QString &) override { recusa(); }
    void AbreRelatorioGerencial(int) override { recusa(); }
    void LinhaRelatorioGerencial(const QString &) override { recusa(); }
    void RelatorioGerencial(const QStringList &, int) override { recusa(); }
    void AbreCupomVinculado(const QString &, const QString &, Money) override { recusa(); }
    void LinhaCupomVinculado(const QString &) override { recusa(); }
    void FechaRelatorio() override { recusa(); }
    void PulaLinhas(int) override { recusa(); }
    void CortaPapel() override { recusa(); }
    void LeituraX() override { recusa(); }
    void ReducaoZ(const QDateTime &) override { recusa(); }

private:
    [[noreturn]] static void recusa() { throw std::runtime_error(NaoAtiva.toStdString()); }
};

// The drawer of this build: it keeps its settings, but no drawer can be
// activated, since the program has no drawer driver.
class GavetaDinheiroInativa final : public GavetaDinheiro
{
public:
    static const QString NaoDisponivel; // "Gaveta de dinheiro não disponível neste módulo!!!"

    bool ativa() const override { return false; }
    void configura(ModeloGaveta modelo, const QString &porta, ImpressoraFiscal *) override
    {
        modelo_ = modelo;
        porta_ = porta;
    }
    void setSinalInvertido(bool invertido) override { sinalInvertido_ = invertido; }
    void ativar() override;
    void desativar() override {}
    bool gavetaAberta() override { return false; }
    void abreGaveta() override {}

    ModeloGaveta modelo() const { return modelo_; }
    const QString &porta() const { return porta_; }
    bool sinalInvertido() const { return sinalInvertido_; }

private:
    ModeloGaveta modelo_ = ModeloGaveta::Nenhum;
    QString porta_;
    bool sinalInvertido_ = false;
};

// Sets the drawer by the TipoGaveta of dolvero.ini: 0 none; 1 the fiscal
// printer's drawer, with the inverted-signal option; 2 the serial Garbo
// drawer and 3 the serial Menno drawer, on the port. Any other type is none.
// The drawer is left inactive.
void ConfiguraGaveta(GavetaDinheiro &gaveta, int tipo, const QString &porta, bool sinalInvertido,
                     ImpressoraFiscal *impressora);

// The client of this build: no manager is connected, so it keeps its kind
// and settings, approves nothing, holds nothing pending and raises no event.
class ClienteTefInativo final : public ClienteTef
{
public:
    bool ativo() const override { return false; }
    int tipo() const override { return tipo_; }
    void setTipo(int tipo) override { tipo_ = tipo; }
    const ConfiguracaoTef &configuracao() const override { return configuracao_; }
    void configura(const ConfiguracaoTef &configuracao) override { configuracao_ = configuracao; }
    bool CRT(Money, const QString &, const QString &, int) override { return false; }
    bool CHQ(Money, const QString &, const QString &, const ConsultaChequeTef &) override { return false; }
    bool ADM(int) override { return false; }
    bool ocupado() const override { return false; }
    bool multiplosCartoes() const override { return multiplos_; }
    void setMultiplosCartoes(bool multiplos) override { multiplos_ = multiplos; }
    std::vector<RespostaTef> respostasPendentes() const override { return {}; }
    RespostaTef respostaAtual() const override { return {}; }
    void CancelarTransacoesPendentes() override {}
    bool mouseTecladoBloqueados() const override { return false; }
    void desbloqueiaMouseTeclado() override {}
    void RestauraFocoAplicacao() override {}

private:
    int tipo_ = int(TipoTef::Dial);
    bool multiplos_ = false;
    ConfiguracaoTef configuracao_;
};

} // namespace dolvero::pos
