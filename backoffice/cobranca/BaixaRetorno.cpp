#include "backoffice/cobranca/BaixaRetorno.h"

#include "backoffice/cobranca/ErrosCobranca.h"
#include "backoffice/cobranca/RetornoCnab240.h"
#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"
#include "common/fb/Value.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace dolvero::retaguarda {

QString ProcRetorno(fb::Attachment &conexao, fb::Transaction &tra, const BaixaCobranca &b)
{
    const auto linhas = conexao.query(
        tra,
        QStringLiteral("SELECT MENSAGEM FROM PROC_RETORNOCOBRANCA(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {std::int64_t(b.banco), b.conta, b.boleto, fb::toValue(b.valorOriginal), fb::toValue(b.valorPago),
         b.valorPago.format(2), b.dataPagamento, b.vencimento, std::int64_t(b.centroCusto), b.operador,
         QString(b.debitoAutomatico ? QStringLiteral("Y") : QStringLiteral("N"))});
    if (linhas.empty())
        return QString();
    return fb::toText(linhas.front()[0]).value_or(QString());
}

QString MoveParaBaixados(const QString &arquivo, QString &falha)
{
    const QFileInfo info(arquivo);
    QDir pasta = info.absoluteDir();
    if (!pasta.mkpath(QStringLiteral("Baixados"))) {
        falha = QStringLiteral("Não foi possível criar a pasta %1!!!")
                    .arg(QDir::toNativeSeparators(pasta.filePath(QStringLiteral("Baixados"))));
        return QString();
    }
    const QString destino = pasta.filePath(QStringLiteral("Baixados/") + info.fileName());
    // A hard link fails when the name is taken, so nothing there is replaced.
    const QByteArray de = QFile::encodeName(info.absoluteFilePath());
    const QByteArray para = QFile::encodeName(destino);
    if (::link(de.constData(), para.constData()) != 0) {
        const int erro = errno;
        falha = erro == EEXIST
                    ? QStringLiteral("O arquivo %1 já existe na pasta Baixados: o arquivo de retorno não foi movido!!!")
                          .arg(info.fileName())
                    : QStringLiteral("Não foi possível mover o arquivo de retorno para %1: %2!!!")
                          .arg(QDir::toNativeSeparators(destino), QString::fromLocal8Bit(std::strerror(erro)));
        return QString();
    }
    if (::unlink(de.constData()) != 0) {
        const int erro = errno;
        ::unlink(para.constData());
        falha = QStringLiteral("Não foi possível mover o arquivo de retorno para %1: %2!!!")
                    .arg(QDir::toNativeSeparators(destino), QString::fromLocal8Bit(std::strerror(erro)));
        return QString();
    }
    return destino;
}

ResultadoBaixa BaixaRetornoCnab240(fb::Attachment &conexao, const ContaRetorno &conta, const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroArquivoRetorno(0, QString(),
                                 QStringLiteral("Não foi possível abrir o arquivo de retorno %1!!!")
                                     .arg(QDir::toNativeSeparators(arquivo)));
    const RetornoCnab240 retorno = LeRetornoCnab240(f.readAll());
    f.close();

    ResultadoBaixa resultado;
    if (retorno.pares == 0) {
        resultado.relatorio << QStringLiteral("Nenhum Pagamento encontrado no arquivo de retorno");
    } else {
        resultado.relatorio << QStringLiteral("Retorno Automático de Pagamentos              Banco: %1")
                                   .arg(conta.codigoBoleto)
                            << QString();
        fb::Transaction tra(conexao);
        for (const PagamentoBoleto &p : retorno.pagamentos) {
            BaixaCobranca b;
            b.banco = conta.codigoBoleto;
            b.conta = conta.contaCorrente;
            b.boleto = p.boleto(conta.codigoBoleto);
            b.valorOriginal = p.valorOriginal;
            b.valorPago = p.valorPago;
            b.dataPagamento = p.dataPagamento;
            b.vencimento = TextoVencimento(p.vencimento);
            b.centroCusto = conta.centroCusto;
            b.operador = conta.operador;
            resultado.relatorio << ProcRetorno(conexao, tra, b);
        }
        tra.commit();
        resultado.relatorio << QString() << QStringLiteral("Total de Registros: %1").arg(retorno.pares);
    }
    resultado.movidoPara = MoveParaBaixados(arquivo, resultado.falhaMovimento);
    return resultado;
}

} // namespace dolvero::retaguarda
