#pragma once

#include "common/configuracao/ConfCaixa.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/configuracao/GravaArquivo.h"
#include "common/fb/Services.h"
#include "common/seguranca/Password.h"
#include "pos/fiscal/ArquivosIdentificacao.h"
#include "pos/fiscal/ArquivosInstalacao.h"
#include "pos/offline/ModoOffline.h"
#include "tests/support/PastaDoPrograma.h"

#include <QDateTime>
#include <QFile>

namespace dolvero::test {

// The folder of a checkout set up for offline mode, terminal 7, over a
// fresh copy of the shop database: its dolvero.ini names a server
// ("servidor.invalid", which never answers) and its copy's file; ECF.CRY and
// DADOSKELMO.CRY lie beside it. The operator BRUNO CAIXA (501, password
// "op99") has the terminal's till session 1 open; the manager password is
// "Gerente1". Two products: 789100 VITAMINA C 1G at 10,00 (100 in stock)
// and 7891000100103 DIPIRONA 500 MG at 12,35 (40 in stock).
class LojaOffline : public PastaDoPrograma
{
public:
    static constexpr int Caixa = 7;

    LojaOffline() : PastaDoPrograma(DbMode::Embedded)
    {
        db().execute(QStringLiteral("UPDATE PADRAO SET SENHAGERENTE = ?, DESCONTO = 0, BLOQUEIAESTOQUENEGATIVO = 'N', "
                                    "ENTERPARAPESQUISAR = 'N'"),
                     {hashPassword(QStringLiteral("Gerente1"))});
        db().execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, SENHA, PDV) VALUES (501, 'BRUNO CAIXA', ?, 'Y')"),
                     {hashPassword(QStringLiteral("op99"))});
        db().execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA, ESTOQUEATUAL) VALUES "
                                    "('789100', 'VITAMINA C 1G', 10, 100)"));
        db().execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, APRESENTACAO, PRECOVENDA, ESTOQUEATUAL) VALUES "
                                    "('7891000100103', 'DIPIRONA', '500 MG', 12.35, 40)"));
        abreSessao(1);
        confCaixa().setIdCaixa(Caixa);
        DolveroConfig ini = config();
        ini.writeString(QStringLiteral("Protocolo"), QString());
        ini.writeString(QStringLiteral("Servidor"), QStringLiteral("servidor.invalid"));
        gravaArquivoInteiro(pasta() + pos::ArquivoECF, pos::ConteudoECF(QStringLiteral("ECF"), QStringLiteral("SERIE"), Caixa));
        gravaArquivoInteiro(pasta() + pos::ArquivoDadosKelmo, pos::ConteudoDadosKelmo(QStringLiteral("LP-0042/24")));
    }

    void abreSessao(int id, const QDateTime &abertura = QDateTime(QDate(2024, 5, 10), QTime(8, 0))) const
    {
        db().execute(QStringLiteral("INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, ABERTURA, TROCOINICIAL, OPERADOR) "
                                    "VALUES (?, ?, ?, 50, 501)"),
                     {std::int64_t(Caixa), std::int64_t(id), abertura});
    }

    // The shop's database as a backup restored into the folder under the
    // name (the fresh local copy, BDOFFLINE.FDB).
    void restauraCopia(const QString &nome = pos::BDOffline) const
    {
        const QString backup = pasta() + QStringLiteral("copia.fbk");
        fb::Services servicos(db().adminParams());
        servicos.backup(db().adminParams().path, backup);
        servicos.restore(backup, pasta() + nome, false);
        QFile::remove(backup);
    }

    // The administrator's connection to a database file of the folder.
    fb::Attachment conectaArquivo(const QString &nome) const
    {
        fb::ConnectParams parametros = db().adminParams();
        parametros.path = pasta() + nome;
        return fb::Attachment::connect(parametros);
    }

    std::vector<fb::Row> consultaArquivo(const QString &nome, const QString &sql,
                                         const std::vector<fb::Value> &parametros = {}) const
    {
        fb::Attachment conexao = conectaArquivo(nome);
        fb::Transaction leitura(conexao, fb::TransactionOptions::reading());
        std::vector<fb::Row> linhas = conexao.query(leitura, sql, parametros);
        leitura.commit();
        return linhas;
    }
};

} // namespace dolvero::test
