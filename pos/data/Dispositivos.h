#pragma once

#include <QString>

namespace dolvero::pos {

// The devices of a checkout that the data module holds. This build drives
// none of them: the sale screen runs in its non-fiscal module, the drawer and
// the card terminal are not connected. Each is an interface with an inactive
// implementation, which a build for a device replaces.

// The fiscal printer (ECF).
class ImpressoraFiscal
{
public:
    virtual ~ImpressoraFiscal() = default;
    virtual bool ativa() const = 0;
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

class ImpressoraFiscalInativa final : public ImpressoraFiscal
{
public:
    bool ativa() const override { return false; }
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
