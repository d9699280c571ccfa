/*
 * Unpacks a package of named zlib streams into a folder, in two passes over one memory-mapped
 * view. confere() walks the whole package with a LeitorPacote, checks each header, inflates each
 * stream without keeping it and notes where the stream starts. descompactaPacote() then goes back
 * to those offsets, inflates again into a temporary folder and renames the results into place
 * last. Both passes use inflaEntrada(), which leaves the reader just past the stream it inflated.
 * Errors are raised as ErroCompactacao, and the destructors of PastaDestino and QTemporaryDir
 * clean up as it unwinds.
 */
#include "common/compactacao/DescompactaPacote.h"

#include "common/compactacao/Compactacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace dolvero {

namespace {

// Reads the mapped package, never past its end.
class LeitorPacote
{
public:
    LeitorPacote(const uchar *dados, qint64 tamanho) : dados_(dados), tamanho_(tamanho) {}

    // Returns false with the position unchanged when fewer than four bytes are left. The bytes 05
    // 01 00 00 give 261.
    bool inteiro(qint32 &valor)
    {
        if (restante() < 4)
            return false;
        valor = qFromLittleEndian<qint32>(dados_ + posicao_);
        posicao_ += 4;
        return true;
    }
    const uchar *atual() const { return dados_ + posicao_; }
    qint64 restante() const { return tamanho_ - posicao_; }
    qint64 posicao() const { return posicao_; }
    // Neither this nor posiciona() checks bounds: callers pass only counts compared with
    // restante() or returned by infla(), and offsets that posicao() gave earlier.
    void avanca(qint64 bytes) { posicao_ += bytes; }
    void posiciona(qint64 posicao) { posicao_ = posicao; }

private:
    const uchar *dados_;
    qint64 tamanho_;
    qint64 posicao_ = 0;
};

// The name is later joined to the folder as plain text, so a separator or ".." here would let an
// entry land outside it.
bool nomeValido(const QString &nome)
{
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        return false;
    return std::none_of(nome.cbegin(), nome.cend(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F;
    });
}

// Inflates the stream at the reader's position, which must come to exactly
// `tamanho` bytes, into the file (nowhere without one), and moves the reader
// past the stream.
void inflaEntrada(Descompactador &descompactador, LeitorPacote &leitor, QFile *saida, qint64 tamanho,
                  const QString &pacote, const QString &nome)
{
    bool entregue = false;
    qint64 escritos = 0;
    const qint64 tomados = descompactador.infla(
        [&] {
            // The whole rest of the package goes over as one piece, later entries included, and
            // the second call says the input is over. infla() stops at the stream's end mark, so
            // the excess is not consumed.
            if (std::exchange(entregue, true))
                return QByteArrayView();
            return QByteArrayView(reinterpret_cast<const char *>(leitor.atual()), leitor.restante());
        },
        [&](QByteArrayView pedaco) {
            // Tested before the write, so the file never receives more than its stated size.
            if (escritos + pedaco.size() > tamanho)
                throw ErroCompactacao(QStringLiteral("O arquivo %1 do pacote %2 descompacta em mais do que os %3 "
                                                     "bytes informados.")
                                          .arg(nome, pacote)
                                          .arg(tamanho));
            if (saida && saida->write(pedaco.data(), pedaco.size()) != pedaco.size())
                throw ErroCompactacao(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                          .arg(saida->fileName(), saida->errorString()));
            escritos += pedaco.size();
        },
        QStringLiteral("O arquivo %1 do pacote %2 está corrompido ou incompleto.").arg(nome, pacote));
    // Too many bytes were refused above, so this catches a stream that ends properly but short,
    // such as 8 bytes where the header says 10.
    if (escritos != tamanho)
        throw ErroCompactacao(QStringLiteral("O arquivo %1 do pacote %2 descompacta em %3 bytes, e não nos %4 bytes "
                                             "informados.")
                                  .arg(nome, pacote)
                                  .arg(escritos)
                                  .arg(tamanho));
    // Only the bytes the stream took are skipped, which puts the reader on the next entry's name
    // length.
    leitor.avanca(tomados);
}

// The folder made when missing; on failure the folders made are removed
// again.
class PastaDestino
{
public:
    // The path is made absolute and cleaned first, because the climb below relies on path() giving
    // the parent at each step.
    explicit PastaDestino(const QString &pasta) : pasta_(QDir::cleanPath(QDir(pasta).absolutePath()))
    {
        QString ancestral = pasta_;
        // Climbs to the nearest existing ancestor and keeps the topmost missing folder. For /a/b/c
        // with only /a present, criada_ ends as /a/b, so removing it takes c along. It stays empty
        // when the folder already exists, and then nothing is removed.
        while (!QFileInfo::exists(ancestral)) {
            criada_ = ancestral;
            const QString acima = QFileInfo(ancestral).path();
            if (acima == ancestral)
                break;
            ancestral = acima;
        }
        if (!QDir().mkpath(pasta_) || !QFileInfo(pasta_).isDir())
            throw ErroCompactacao(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta_));
    }
    ~PastaDestino()
    {
        if (!confirmada_ && !criada_.isEmpty())
            QDir(criada_).removeRecursively();
    }
    const QString &caminho() const { return pasta_; }
    void confirma() { confirmada_ = true; }

private:
    QString pasta_;
    QString criada_;
    bool confirmada_ = false;
};

// One file of a package that checked out.
struct EntradaPacote
{
    QString nome;
    qint64 tamanho = 0;
    qint64 fluxo = 0; // where its stream starts
};

// Reads the whole package and inflates every stream, keeping nothing: the
// files it holds, or the refusal of what is wrong with it. The sizes the
// package gives are held to its limits before their streams are inflated.
std::vector<EntradaPacote> confere(LeitorPacote &leitor, qint64 tamanhoPacote, const QString &nomePacote)
{
    // One Descompactador serves all entries, so the limits hold for the package as a whole and not
    // for each file.
    Descompactador descompactador(nomePacote, LimitesPacote);
    qint64 informados = 0;
    const auto incompleto = [&](const QString &onde) {
        return ErroCompactacao(QStringLiteral("O pacote %1 está incompleto: termina antes %2.").arg(nomePacote, onde));
    };
    qint32 quantidade = 0;
    if (!leitor.inteiro(quantidade))
        throw incompleto(QStringLiteral("do número de arquivos"));
    if (quantidade < 0)
        throw ErroCompactacao(QStringLiteral("O pacote %1 está corrompido: número de arquivos inválido (%2).")
                                  .arg(nomePacote)
                                  .arg(quantidade));

    // No space is reserved from quantidade, which is still unproven: a huge count simply fails at
    // the first entry that is not there.
    std::vector<EntradaPacote> entradas;
    for (qint32 numero = 1; numero <= quantidade; ++numero) {
        qint32 comprimento = 0;
        if (!leitor.inteiro(comprimento))
            throw incompleto(QStringLiteral("do nome do %1º arquivo").arg(numero));
        // A length of 0 passes here and is refused by nomeValido() as an empty name.
        if (comprimento < 0 || comprimento > TamanhoMaximoNomePacote)
            throw ErroCompactacao(QStringLiteral("O pacote %1 está corrompido: tamanho de nome inválido (%2) no %3º "
                                                 "arquivo.")
                                      .arg(nomePacote)
                                      .arg(comprimento)
                                      .arg(numero));
        if (leitor.restante() < comprimento)
            throw incompleto(QStringLiteral("do fim do nome do %1º arquivo").arg(numero));
        EntradaPacote entrada;
        entrada.nome = QString::fromLatin1(reinterpret_cast<const char *>(leitor.atual()), qsizetype(comprimento));
        leitor.avanca(comprimento);
        if (!nomeValido(entrada.nome))
            throw ErroCompactacao(QStringLiteral("O pacote %1 contém um nome de arquivo inválido: \"%2\".")
                                      .arg(nomePacote, entrada.nome));

        qint32 tamanho = 0;
        if (!leitor.inteiro(tamanho))
            throw incompleto(QStringLiteral("do tamanho do arquivo %1").arg(entrada.nome));
        if (tamanho < 0 || tamanho > TamanhoMaximoArquivoPacote)
            throw ErroCompactacao(QStringLiteral("O pacote %1 está corrompido: tamanho inválido (%2) para o arquivo "
                                                 "%3.")
                                      .arg(nomePacote)
                                      .arg(tamanho)
                                      .arg(entrada.nome));
        // Summed in 64 bits, and the check below raises once the total passes 256 MiB, so the sum
        // cannot overflow. The ratio is taken against the whole package: 1 MiB of package may
        // announce at most 200 MiB.
        informados += tamanho;
        descompactador.confereLimites(tamanhoPacote, informados);
        entrada.tamanho = tamanho;
        // Noted before inflaEntrada() moves the reader on; the second pass returns to this offset.
        entrada.fluxo = leitor.posicao();
        inflaEntrada(descompactador, leitor, nullptr, tamanho, nomePacote, entrada.nome);
        entradas.push_back(entrada);
    }
    if (leitor.restante() != 0)
        throw ErroCompactacao(
            QStringLiteral("O pacote %1 está corrompido: há dados após o último arquivo.").arg(nomePacote));
    return entradas;
}

} // namespace

QStringList descompactaPacote(const QString &pacote, const QString &pasta)
{
    const QString nomePacote = QFileInfo(pacote).fileName();
    QFile arquivo(pacote);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroCompactacao(
            QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(pacote, arquivo.errorString()));
    const qint64 tamanhoPacote = arquivo.size();
    // An empty file is not mapped. The reader then holds a null pointer and size 0, and confere()
    // refuses it at the first integer.
    const uchar *dados = tamanhoPacote > 0 ? arquivo.map(0, tamanhoPacote) : nullptr;
    if (tamanhoPacote > 0 && !dados)
        throw ErroCompactacao(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(pacote, arquivo.errorString()));
    LeitorPacote leitor(dados, tamanhoPacote);

    // Nothing is written before the whole package checked out.
    const std::vector<EntradaPacote> entradas = confere(leitor, tamanhoPacote, nomePacote);

    PastaDestino destino(pasta);
    // Joined by hand: QDir would take a name such as ":x" for a path of its
    // own.
    const auto naPasta = [&](const QString &nome) { return destino.caminho() + QLatin1Char('/') + nome; };
    QStringList nomes;
    for (const EntradaPacote &entrada : entradas) {
        // Repeated names are kept once, at their first position, since each name has a single
        // staged file to move.
        if (nomes.contains(entrada.nome))
            continue;
        nomes << entrada.nome;
        const QFileInfo alvo(naPasta(entrada.nome));
        // A rename cannot put a file over a real folder, so this is refused before anything is
        // staged. A link to a folder passes, because the rename replaces the link itself.
        if (alvo.isDir() && !alvo.isSymLink())
            throw ErroCompactacao(QStringLiteral("O arquivo %1 do pacote %2 não pode substituir a pasta %3.")
                                      .arg(entrada.nome, nomePacote, alvo.filePath()));
    }
    // A package with a count of 0 is valid: the folder is kept and the list is empty.
    if (entradas.empty()) {
        destino.confirma();
        return nomes;
    }

    // Staged inside the target folder so that the renames stay on one file system. Declared after
    // destino, it is destroyed first, so the staging folder is gone before destino decides on the
    // target.
    QTemporaryDir preparo(destino.caminho() + QStringLiteral("/.pacote-XXXXXX"));
    if (!preparo.isValid())
        throw ErroCompactacao(QStringLiteral("Não foi possível criar uma pasta temporária em %1: %2")
                                  .arg(destino.caminho(), preparo.errorString()));
    const auto preparado = [&](const QString &nome) { return preparo.path() + QLatin1Char('/') + nome; };
    // A fresh instance, because its byte counts add up over calls and the checking pass has
    // already inflated everything once.
    Descompactador descompactador(nomePacote, LimitesPacote);
    for (const EntradaPacote &entrada : entradas) {
        // A later file of the same name takes the place of the earlier one.
        QFile saida(preparado(entrada.nome));
        if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw ErroCompactacao(
                QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(saida.fileName(), saida.errorString()));
        leitor.posiciona(entrada.fluxo);
        inflaEntrada(descompactador, leitor, &saida, entrada.tamanho, nomePacote, entrada.nome);
        // QFile buffers its writes, so a full disk may show only here; the destructor would close
        // the file without reporting it.
        if (!saida.flush())
            throw ErroCompactacao(
                QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(saida.fileName(), saida.errorString()));
    }

    // Confirmed before the first rename: from here on the folder may hold finished files, and a
    // later failure must not delete them.
    destino.confirma();
    for (const QString &nome : nomes) {
        std::error_code erro;
        // This rename replaces an existing target, which QFile::rename() refuses to do.
        std::filesystem::rename(QFile::encodeName(preparado(nome)).toStdString(),
                                QFile::encodeName(naPasta(nome)).toStdString(), erro);
        if (erro)
            throw ErroCompactacao(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                      .arg(naPasta(nome), QString::fromLocal8Bit(erro.message().c_str())));
    }
    return nomes;
}

} // namespace dolvero
