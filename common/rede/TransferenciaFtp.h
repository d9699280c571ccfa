#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <stdexcept>
#include <vector>

namespace dolvero {

// An FTP server and its account.
struct ContaFtp
{
    QString servidor;
    int porta = 21;
    QString usuario;
    QString senha;
    bool passivo = true;
};

// A transfer that failed: the text names the file, the server and the reason
// (the network layer's words for it, with libcurl's in parentheses).
class ErroFtp : public std::runtime_error
{
public:
    explicit ErroFtp(const QString &texto) : std::runtime_error(texto.toStdString()) {}
};

// Called while a transfer runs with the bytes moved so far and the total
// (0 while the total is not known).
using ProgressoFtp = std::function<void(qint64 transferidos, qint64 total)>;

// Fetches the remote file (a path on the server) into the local file,
// replacing it. The local file is written only when the whole file arrived:
// with `tamanhoEsperado` given (0 or more), a file of another size raises and
// the local file stays as it was.
void baixaArquivoFtp(const ContaFtp &conta, const QString &remoto, const QString &local,
                     const ProgressoFtp &progresso = {}, qint64 tamanhoEsperado = -1);

// The size of the remote file as the server gives it (SIZE), without
// fetching it. Raises when the server cannot be reached or does not know the
// file's size.
qint64 tamanhoArquivoFtp(const ContaFtp &conta, const QString &remoto);

// Sends the local file to the remote path, replacing it. The file goes first
// under a temporary name beside the remote path (the name followed by ".tmp")
// and is renamed over it once the whole file arrived: a transfer cut half-way
// leaves the remote file as it was (and the temporary one is removed when
// the server still answers).
void enviaArquivoFtp(const ContaFtp &conta, const QString &local, const QString &remoto,
                     const ProgressoFtp &progresso = {});

// An entry of a remote folder as the server lists it (MLSD): its name, whether
// it is a file (not a folder nor a link), its size (-1 when not given) and
// the time it was last modified (UTC; invalid when not given).
struct EntradaFtp
{
    QString nome;
    bool arquivo = false;
    qint64 tamanho = -1;
    QDateTime modificacao;
};

// The entries of the remote folder ("" or "/": the account's own), in the
// server's order, without "." and "..". Raises when the server cannot be
// reached or refuses the listing.
std::vector<EntradaFtp> listaPastaFtp(const ContaFtp &conta, const QString &pasta);

// Deletes the remote file (DELE). Raises when the server cannot be reached
// or refuses it (a file that is not there included).
void apagaArquivoFtp(const ContaFtp &conta, const QString &remoto);

// Connects and logs in, and nothing else: raises with the server's reason
// when it cannot be reached or refuses the account.
void verificaConexaoFtp(const ContaFtp &conta);

} // namespace dolvero
