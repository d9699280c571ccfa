/*
 * Fills a section with its rows, copied from a dataset or handed over by the caller, and adds its
 * groups in the order of the calls.
 */
#include "common/relatorio/SecaoRelatorio.h"

#include "common/consulta/Consulta.h"

#include <memory>

namespace dolvero {

SecaoRelatorio &SecaoRelatorio::dados(const Consulta &consulta)
{
    linhas_ = consulta.linhas();
    return *this;
}

SecaoRelatorio &SecaoRelatorio::dados(std::vector<fb::Row> linhas)
{
    linhas_ = std::move(linhas);
    return *this;
}

std::vector<fb::Row> SecaoRelatorio::linhasDeTexto(const QStringList &textos, const QString &coluna)
{
    // One list of column names serves all the rows, instead of a copy for each.
    const auto nomes = std::make_shared<const std::vector<QString>>(std::vector<QString>{coluna});
    std::vector<fb::Row> linhas;
    linhas.reserve(std::size_t(textos.size()));
    for (const QString &texto : textos)
        linhas.emplace_back(nomes, std::vector<fb::Value>{texto});
    return linhas;
}

GrupoRelatorio &SecaoRelatorio::grupo(const QString &campo)
{
    return grupo([campo](const fb::Row &linha) { return linha[campo]; });
}

GrupoRelatorio &SecaoRelatorio::grupo(GrupoRelatorio::Chave chave)
{
    grupos_.emplace_back(std::move(chave));
    // A deque keeps references valid when it grows at the end, so a group returned earlier can
    // still be set up after another is added.
    return grupos_.back();
}

} // namespace dolvero
