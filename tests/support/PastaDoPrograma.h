#pragma once

#include "common/configuracao/ConfCaixa.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/fb/Attachment.h"
#include "common/processo/Wait.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/ServerUserLock.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestDatabase.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace dolvero::test {

// The test server as its administrator, for managing its users.
fb::ConnectParams servidorComoAdministrador();

// Removes the application user from the test server; nothing when it is
// already missing.
void removeUsuarioDoServidor();

// The application user as an installed server has it.
// Whoever removes or recreates the user holds ServerUserLock exclusive.
void recriaUsuarioDoServidor();

// The folder of a program (back office or checkout) over a fresh copy of the
// shop database with the company data complete: its DOLVERO.INI points at
// the copy, on the local engine or on the test server with the
// administrator's password, so a start here reaches the login dialog.
class PastaDoPrograma
{
public:
    explicit PastaDoPrograma(DbMode modo);

    QString pasta() const { return pasta_.path() + QLatin1Char('/'); }
    DolveroConfig config() const { return DolveroConfig(pasta()); }
    ConfCaixa confCaixa() const { return ConfCaixa(pasta() + QStringLiteral("ConfCaixa.ini")); }

    // The copy of the shop database, for the statements of the administrator.
    const ShopDatabase &db() const { return db_; }

    // The terminal numbers' generator, read without drawing a number.
    std::int64_t geradorKSAut() const;

    // The registered terminals (number and key), in number order.
    std::vector<std::pair<std::int64_t, QString>> terminais() const;

private:
    ShopDatabase db_;
    ScratchDir pasta_;
};

// One start of a program (InicializaOrtiven, InicializaPDV): what its run()
// gave, the texts of the message boxes it showed (each answered with its
// first button) and the pauses it asked for (none waited).
template <class Inicio>
struct Partida
{
    std::unique_ptr<Inicio> inicio;
    typename Inicio::Resultado resultado = Inicio::Resultado::Encerrado;
    QStringList mensagens;
    std::vector<int> pausas;
};

template <class Inicio>
Partida<Inicio> executa(std::unique_ptr<Inicio> inicio)
{
    Partida<Inicio> partida;
    partida.inicio = std::move(inicio);
    MessageRecorder mensagens;
    Wait::Instant pausa;
    {
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        partida.resultado = partida.inicio->run();
    }
    partida.mensagens = mensagens.texts();
    partida.pausas = pausa.pauses();
    return partida;
}

// While it lives, every pause asks the program to end, as a termination
// signal read while the splash pauses.
class PausaComSinal
{
public:
    PausaComSinal();
    ~PausaComSinal();
    PausaComSinal(const PausaComSinal &) = delete;
    PausaComSinal &operator=(const PausaComSinal &) = delete;

private:
    Wait::Pauser anterior_;
};

// A start-up test run on each engine: the server's variant is skipped
// without a server, and otherwise holds the application user exclusive for
// the whole test, recreated as an installed server has it.
class InicioPorMotor : public ::testing::TestWithParam<DbMode>
{
protected:
    void SetUp() override;

private:
    std::optional<ServerUserLock> usuarioDoServidor_;
};

} // namespace dolvero::test
