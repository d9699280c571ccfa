// The sale screen's part of the fiscal printer's layer: the module tag and
// the routines the printer's commands keep the PAF rows and the grand total
// with (pos/fiscal/ComandosECF.h).

#include "pos/venda/TPDV.h"

#include "pos/dados/TDatacliente.h"
#include "pos/fiscal/ComandosECF.h"

#include <QLabel>

namespace dolvero::pos {

int TPDV::Modulo() const
{
    return LBLModulo->property("Tag").toInt();
}

void TPDV::DefineModulo(int tag)
{
    LBLModulo->setProperty("Tag", tag);
}

void TPDV::AtualizaGrandeTotal()
{
    AtualizaGrandeTotalECF(dm_);
}

void TPDV::GravaPAFMOVIMENTACAOR6(const QString &denominacao, bool gnf, bool cdc, bool crg)
{
    pos::GravaPAFMOVIMENTACAOR6(dm_, denominacao, gnf, cdc, crg);
}

} // namespace dolvero::pos
