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

// The card-payment client (TEF).
class ClienteTef
{
public:
    virtual ~ClienteTef() = default;
    virtual bool ativo() const = 0;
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

class ClienteTefInativo final : public ClienteTef
{
public:
    bool ativo() const override { return false; }
};

} // namespace dolvero::pos
