/*
 * Turns the weighed products into the two fixed-width texts a scale reads and writes them to a
 * folder. ExportaBalanca reads the setting and then the rows through the data module's one free
 * statement, has MontaArquivosBalanca build the lines, and touches the disk only when every line
 * is ready. A value that does not fit its field raises through recusa, so a refused product leaves
 * the files of the last export as they were.
 */
#include "backoffice/catalogo/ExportacaoBalanca.h"

#include "backoffice/catalogo/ComandoLivre.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/configuracao/ProgramPaths.h"
#include "common/texto/BackOfficeText.h"
#include "common/texto/Latin1.h"
#include "common/configuracao/GravaArquivo.h"

#include <QDir>

#include <stdexcept>

namespace dolvero::retaguarda {

using namespace text::backoffice;

namespace {

// Being [[noreturn]], it lets callers go on as if the bad case were gone: linhaLatin1 dereferences
// its optional right after the check.
[[noreturn]] void recusa(const QString &codigo, const QString &motivo)
{
    throw std::runtime_error(
        QStringLiteral("O produto %1 não pode ser enviado à balança: %2!!!").arg(codigo, motivo).toStdString());
}

// Latin-1 gives one byte per character, so widths counted in characters on the QString still hold
// in the file.
QByteArray linhaLatin1(const QString &linha, const QString &codigo)
{
    const std::optional<QByteArray> bytes = encodeLatin1(linha);
    if (!bytes)
        recusa(codigo, QStringLiteral("o nome tem um caractere que a balança não aceita"));
    return *bytes + "\r\n";
}

// Exactly `largura` characters: the text cut or padded with blanks.
QString campo(const QString &texto, int largura)
{
    return texto.leftJustified(largura, QLatin1Char(' '), true);
}

// With 10.00 as sale price and 8.00 as promotional price, a period from the 1st to the 10th gives
// 8.00 on the 10th and 10.00 on the 11th. With just one of the dates filled, neither condition
// holds and the sale price is used. A missing sale price counts as zero.
Money precoBalanca(const fb::Row &produto, bool exibeNaBalanca, const QDate &hoje)
{
    const Money promocional = produto.money(QStringLiteral("PRECOPROMOCIONAL")).value_or(Money());
    if (exibeNaBalanca && promocional > Money()) {
        const std::optional<QDate> inicio = produto.date(QStringLiteral("INICIOPROM"));
        const std::optional<QDate> fim = produto.date(QStringLiteral("FINALPROM"));
        const bool semPeriodo = fb::isEmptyDate(inicio) && fb::isEmptyDate(fim);
        const bool noPeriodo = !fb::isEmptyDate(inicio) && !fb::isEmptyDate(fim) && *inicio <= hoje && hoje <= *fim;
        if (semPeriodo || noPeriodo)
            return promocional;
    }
    return produto.money(QStringLiteral("PRECOVENDA")).value_or(Money());
}

} // namespace

QString PastaBalanca(const DolveroConfig &config, const QString &pastaPrograma)
{
    return config.readString(ChavePastaBalanca, withTrailingSlash(pastaPrograma) + QStringLiteral("BALANCA"));
}

ArquivosBalanca MontaArquivosBalanca(const std::vector<fb::Row> &produtos, const QString &exibeDescontoPesagem,
                                     const QDate &hoje)
{
    // "N": the scale gets the promotional price and the code's digits name the item.
    const bool exibeNaBalanca = exibeDescontoPesagem == QLatin1String("N");
    ArquivosBalanca arquivos;
    for (const fb::Row &produto : produtos) {
        const QString codigo = produto.string(QStringLiteral("CODIGO"));
        const QString nome = text::trimBlanks(produto.string(QStringLiteral("PRODUTO")));
        // Positions count from zero, so the first character of the code is dropped: "2001234"
        // gives "001234" here, "0012" as identification and "012" as the key when there is no
        // shortcut.
        const QString codigoBalanca = campo(codigo.mid(1, 6), 6);

        QString preco;
        try {
            preco = preenchezeros(precoBalanca(produto, exibeNaBalanca, hoje), 7);
        } catch (const std::exception &) {
            // The throw inside this handler leaves the function, so preco is always filled when
            // the line below is built.
            recusa(codigo, QStringLiteral("o preço não cabe em 7 dígitos"));
        }
        // 6 + 1 + 22 + 7 characters make the 36 of a CADTXT line.
        arquivos.CADTXT += linhaLatin1(codigoBalanca + u'P' + ajustaespaco(nome, 22) + preco, codigo);

        const QString identificacao = campo((exibeNaBalanca ? codigo : nome).mid(1, 4), 4);
        const std::int64_t atalho = produto.integer(QStringLiteral("ATALHOBALANCA")).value_or(0);
        if (atalho > 999)
            recusa(codigo, QStringLiteral("a tecla de atalho passa de 999"));
        // Shortcut 7 becomes "007"; zero, a negative value or none falls back to the code.
        const QString tecla = atalho > 0 ? Preenchezerosnumerointeiro(atalho, 3) : campo(codigo.mid(2, 3), 3);
        arquivos.SETORTXT +=
            linhaLatin1(QStringLiteral("BALCAO") + Replicate(u" ", 6) + codigoBalanca + identificacao + tecla, codigo);
    }
    return arquivos;
}

int ExportaBalanca(TDatacliente &dm, const QString &pasta, const QDate &hoje,
                   const std::function<void(int feitos, int total)> &progresso)
{
    Consulta &qexec = dm.QExec;
    defineComando(qexec, QStringLiteral("SELECT FIRST 1 EXIBEDESCONTOPRODUTOPESAGEM FROM PADRAO ORDER BY CODIGO"));
    qexec.abre();
    // The setting is copied out before the same statement is given its next command. Without a row
    // in PADRAO it is not "N", so sale prices are exported.
    const QString exibe = qexec.vazia() ? QString() : qexec.linhaAtual()->string(QStringLiteral("EXIBEDESCONTOPRODUTOPESAGEM"));
    defineComando(qexec, QStringLiteral("SELECT CODIGO, PRODUTO, PRECOVENDA, PRECOPROMOCIONAL, INICIOPROM, FINALPROM,"
                                        " ATALHOBALANCA FROM PRODUTOSPESAGEM ORDER BY CODIGO"));
    qexec.abre();
    // The rows are held in a vector of their own, so the statement is closed and free before
    // progresso runs.
    const std::vector<fb::Row> produtos = qexec.linhas();
    qexec.fecha();

    const int total = int(produtos.size());
    if (progresso)
        progresso(0, total);
    ArquivosBalanca arquivos;
    for (int feitos = 0; feitos < total; ++feitos) {
        // One product per call lets progresso be told after each; as no line depends on another,
        // the joined pieces equal a single call with all the rows.
        const ArquivosBalanca linha = MontaArquivosBalanca({produtos[std::size_t(feitos)]}, exibe, hoje);
        arquivos.CADTXT += linha.CADTXT;
        arquivos.SETORTXT += linha.SETORTXT;
        if (progresso)
            progresso(feitos + 1, total);
    }

    if (!QDir().mkpath(pasta))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta %1!!!").arg(pasta).toStdString());
    const QDir destino(pasta);
    // The pairs carry pointers so that the contents are not copied into the list. A failure on the
    // first file raises before the second is tried.
    for (const auto &[nome, conteudo] : {std::pair{ArquivoCadastroBalanca, &arquivos.CADTXT},
                                         std::pair{ArquivoSetorBalanca, &arquivos.SETORTXT}}) {
        const QString arquivo = destino.filePath(nome);
        QString erro;
        if (!gravaArquivoInteiro(arquivo, *conteudo, &erro))
            throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2!!!").arg(arquivo, erro).toStdString());
    }
    return total;
}

} // namespace dolvero::retaguarda
