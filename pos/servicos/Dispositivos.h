#pragma once

#include <QString>

#include <stdexcept>

namespace dolvero::pos {

// The devices of a checkout that the data module holds. This build drives
// none of them: the sale screen runs in its non-fiscal module, the drawer and
// the card terminal are not connected. Each is an interface with an inactive
// implementation, which a build for a device replaces.

// What the fiscal printer says it is doing: free for a new document, not
// initialised (not active), or busy with an open document or a pending
// step (each of which its driver tells apart).
enum class EstadoECF {
    NaoInicializada,
    Livre,
    Ocupada,
};

// The fiscal printer (ECF).
class ImpressoraFiscal
{
public:
    virtual ~ImpressoraFiscal() = default;
    virtual bool ativa() const = 0;
    virtual EstadoECF estado() const = 0;
    // Commands that end a document left open; each raises when the printer
    // refuses it.
    virtual void FechaNaoFiscal() = 0;
    virtual void CancelaNaoFiscal() = 0;
    virtual void FechaRelatorio() = 0;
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
    bool ativa() const override { return false; }
    EstadoECF estado() const override { return EstadoECF::NaoInicializada; }
    void FechaNaoFiscal() override { recusa(); }
    void CancelaNaoFiscal() override { recusa(); }
    void FechaRelatorio() override { recusa(); }

private:
    [[noreturn]] static void recusa() { throw std::runtime_error("Impressora fiscal não está ativa"); }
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
