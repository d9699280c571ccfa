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

// The cash drawer.
class GavetaDinheiro
{
public:
    virtual ~GavetaDinheiro() = default;
    virtual bool ativa() const = 0;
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

class GavetaDinheiroInativa final : public GavetaDinheiro
{
public:
    bool ativa() const override { return false; }
    void abreGaveta() override {}
};

class ClienteTefInativo final : public ClienteTef
{
public:
    bool ativo() const override { return false; }
};

} // namespace dolvero::pos
