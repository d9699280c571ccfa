/*
 * Builds two identification files in the program folder: an encoded list of the printers in table
 * ECF, and a text of fixed-width records closed by a signature line. The second follows a chain
 * whose order matters: the laudo is read from DADOSKELMO.CRY and goes into record N2, the records
 * are signed and written, and the digest of the written file goes back into DADOSKELMO.CRY.
 * Refused input and a failed write of either file throw, while a failed signature or a failed
 * update of DADOSKELMO.CRY is logged.
 */
#include "pos/fiscal/ArquivosIdentificacao.h"

#include "common/configuracao/GravaArquivo.h"
#include "common/configuracao/ProgramPaths.h"
#include "common/consulta/Consulta.h"
#include "common/texto/Latin1.h"
#include "common/texto/TextLayout.h"
#include "common/processo/LogPrograma.h"
#include "pos/servicos/VersaoPrograma.h"
#include "pos/fiscal/AssinaturaEAD.h"
#include "pos/fiscal/CriptografiaKelmo.h"
#include "pos/fiscal/DadosDesenvolvedor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <stdexcept>

namespace dolvero::pos {

namespace {

constexpr int LarguraECF = 60;
const QString FimDeLinha = QStringLiteral("\r\n");

// The text padded on the right with blanks to the width, cut when longer.
QString campo(const QString &texto, int largura)
{
    return texto.leftJustified(largura, u' ', true);
}

[[noreturn]] void recusa(const QString &mensagem)
{
    throw std::runtime_error(mensagem.toStdString());
}

void grava(const QString &caminho, const QByteArray &conteudo)
{
    QString erro;
    if (!gravaArquivoInteiro(caminho, conteudo, &erro))
        recusa(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, erro));
}

// A character without a Latin-1 byte stops the file instead of being replaced by another. As one
// character gives one byte, the field widths set by campo also hold in bytes.
QByteArray latin1(const QString &texto, const QString &arquivo)
{
    const std::optional<QByteArray> bytes = encodeLatin1(texto);
    if (!bytes)
        recusa(QStringLiteral("O arquivo %1 não foi gravado: o texto contém um caractere que não pode ser gravado nele.")
                   .arg(arquivo));
    return *bytes;
}

// The bytes with the content of a line (from 0) replaced; its line end and
// every other byte stay. Lines end with LF or CR LF, as splitLines reads them.
QByteArray substituiLinha(const QByteArray &texto, int indice, const QByteArray &nova)
{
    qsizetype inicio = 0;
    // Passes one LF for each line before the wanted one, six for indice 6. The caller must know
    // that the line exists: a missing LF gives -1, and the + 1 would send the search back to the
    // start of the text.
    for (int i = 0; i < indice; ++i)
        inicio = texto.indexOf('\n', inicio) + 1;
    qsizetype fim = texto.indexOf('\n', inicio);
    if (fim < 0)
        fim = texto.size();
    // The CR belongs to the line end and stays outside the replaced range: in "ab\r\n" fim goes
    // from 3 to 2, so just "ab" is replaced.
    if (fim > inicio && texto.at(fim - 1) == '\r')
        --fim;
    QByteArray resultado = texto;
    resultado.replace(inicio, fim - inicio, nova);
    return resultado;
}

const QString FalhaAutentic = QStringLiteral("Falha ao gerar o arquivo AUTENTIC.TXT!!!\n");

} // namespace

ArquivosPrograma ArquivosPrograma::doPrograma(const QString &pasta)
{
    return ArquivosPrograma{pasta, QCoreApplication::applicationFilePath(),
                            QDir(QCoreApplication::applicationDirPath()).filePath(SintegraLibraryName),
                            DadosDesenvolvedor::chavePrivada()};
}

void GeraRegistroN3(const QString &nome, const QString &arquivo, QStringList &linhas)
{
    const QString md5 = MD5File(arquivo);
    // The record is 2 + 50 + 32 = 84 characters long.
    if (!md5.isEmpty())
        linhas << QStringLiteral("N3") + campo(nome, 50) + campo(md5, 32);
}

QString LinhaECFAutorizado(const ECFAutorizado &ecf)
{
    // The padding comes before the encoding, so the blanks are encoded with the text, and the two
    // values are encoded separately.
    return CriptografiaKelmo(text::ajustaespaco(ecf.marca, LarguraECF), true)
         + CriptografiaKelmo(text::ajustaespaco(ecf.numeroSerie, LarguraECF), true);
}

void GravaListaECFs(const QString &pasta, const std::vector<ECFAutorizado> &ecfs)
{
    QString texto;
    for (const ECFAutorizado &ecf : ecfs)
        texto += LinhaECFAutorizado(ecf) + FimDeLinha;
    const QString caminho = QDir(pasta).filePath(ArquivoECFsAutorizados);
    // The conversion runs before the write, so a refused character leaves the old list in place.
    grava(caminho, latin1(texto, caminho));
}

void GeraListaECFsAutorizados(Consulta &QEXEC, const QString &pasta)
{
    // The query is lent by the caller and may still hold another statement's filter and order;
    // both are emptied so that the list covers the whole table.
    QEXEC.fecha();
    QEXEC.setSql(QStringLiteral("SELECT MARCA, NUMEROSERIE FROM ECF"));
    QEXEC.setWhere({});
    QEXEC.setOrdem({});
    std::vector<ECFAutorizado> ecfs;
    // The rows are copied out so that the query is closed before the file is written. It is closed
    // on failure too, and the exception goes on to the caller.
    try {
        QEXEC.abre();
        for (const fb::Row &linha : QEXEC.linhas())
            ecfs.push_back({linha.string(QStringLiteral("MARCA")), linha.string(QStringLiteral("NUMEROSERIE"))});
    } catch (...) {
        QEXEC.fecha();
        throw;
    }
    QEXEC.fecha();
    GravaListaECFs(pasta, ecfs);
}

std::optional<DadosIdentificacao> GeraAtoCotepeAnexoX(const ArquivosPrograma &arquivos)
{
    const QDir pasta(arquivos.pasta);
    const QString caminhoDados = pasta.filePath(ArquivoDadosKelmo);
    const QString caminhoAutentic = pasta.filePath(ArquivoAutentic);

    // 1. The installation's data: the laudo of line 8.
    if (!QFile::exists(caminhoDados))
        recusa(FalhaAutentic + QStringLiteral("Arquivo Auxiliar não encontrado!!!"));
    QFile arquivoDados(caminhoDados);
    QByteArray dados;
    if (arquivoDados.open(QIODevice::ReadOnly))
        dados = arquivoDados.readAll();
    // readAll reports no failure of its own, so a failed open and an error during the read are
    // both caught here. An empty file that can be read goes on to the line count below.
    if (!arquivoDados.isOpen() || arquivoDados.error() != QFileDevice::NoError)
        recusa(FalhaAutentic + QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                   .arg(caminhoDados, arquivoDados.errorString()));
    arquivoDados.close();
    const QStringList linhasDados = splitLines(QString::fromLatin1(dados));
    if (linhasDados.size() < LinhaLaudoDadosKelmo)
        recusa(FalhaAutentic + QStringLiteral("Arquivo Auxiliar incompleto!!!"));
    const QString laudo = CriptografiaKelmo(linhasDados.at(LinhaLaudoDadosKelmo - 1), false);

    // 2. N1 to N9.
    const Versao versao = versaoKelmoPDV();
    QStringList linhas;
    linhas << QStringLiteral("N1") + campo(DadosDesenvolvedor::CNPJ, 14) + campo(DadosDesenvolvedor::InscricaoEstadual, 14)
                  + campo(DadosDesenvolvedor::InscricaoMunicipal, 14) + campo(DadosDesenvolvedor::RazaoSocial, 50);
    linhas << QStringLiteral("N2") + campo(laudo, 10) + campo(NomeN3Programa, 50)
                  + campo(QStringLiteral("%1.%2").arg(versao.maior).arg(versao.menor), 10);
    // N9 carries the number of N3 records. The list holds N1 and N2 here, so antesN3 is 2; with
    // both files digested it grows to 4 and N9 gets 4 - 2 = 2. A file that cannot be read lowers
    // the count along with its missing record.
    const qsizetype antesN3 = linhas.size();
    GeraRegistroN3(NomeN3Programa, arquivos.executavel, linhas);
    GeraRegistroN3(NomeN3Sintegra, arquivos.bibliotecaSintegra, linhas);
    linhas << QStringLiteral("N9") + campo(DadosDesenvolvedor::CNPJ, 14) + campo(DadosDesenvolvedor::InscricaoEstadual, 14)
                  + text::Preenchezerosnumerointeiro(linhas.size() - antesN3, 6);
    QString texto;
    for (const QString &linha : linhas)
        texto += linha + FimDeLinha;
    // These are the exact bytes that are signed, the CR LF of N9 included, so they must reach the
    // file unchanged ahead of the signature line.
    const QByteArray registros = latin1(texto, caminhoAutentic);

    // 3. The signature line, made before the file is written so that the
    // file is written once, whole. Without it the file goes without.
    QByteArray ead;
    try {
        ead = RegistroEAD(registros, arquivos.chavePrivada);
    } catch (const std::exception &erro) {
        LogPrograma::registra(QStringLiteral("%1 ficou sem o registro EAD: %2")
                                  .arg(ArquivoAutentic, QString::fromUtf8(erro.what())));
    }
    grava(caminhoAutentic, registros + ead);
    // A signature line has at least its "EAD" prefix, so an empty one means that the signing
    // failed.
    if (ead.isEmpty())
        return std::nullopt;

    // 4. The digest of the whole file into line 7 of DADOSKELMO.CRY.
    const QString md5 = MD5File(caminhoAutentic);
    const DadosIdentificacao identificacao{md5, CriptografiaKelmo(
                                                    linhasDados.at(LinhaLaudoDadosKelmo - 1).trimmed(), false)};
    // AUTENTIC.TXT is already in place, so from here on failures are logged and the identification
    // is still returned, in this case with an empty md5.
    if (md5.isEmpty()) {
        LogPrograma::registra(
            QStringLiteral("%1 não foi atualizado: não foi possível ler %2").arg(ArquivoDadosKelmo, ArquivoAutentic));
        return identificacao;
    }
    const QByteArray novosDados = substituiLinha(
        dados, LinhaMD5DadosKelmo - 1, CriptografiaKelmo(md5.toUpper(), true).toLatin1());
    QString erro;
    if (!gravaArquivoInteiro(caminhoDados, novosDados, &erro))
        LogPrograma::registra(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminhoDados, erro));
    return identificacao;
}

} // namespace dolvero::pos
