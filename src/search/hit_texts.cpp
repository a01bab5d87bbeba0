#include "search/hit_texts.h"

namespace nuv
{

QString HitNumberText(const SearchHit &hit)
{
    if (hit.kind != StoreKind::Forum)
        return QLatin1Char('#') + QString::number(hit.response);
    if (hit.response == 0)
        return QString::number(hit.note);
    return QString::number(hit.note) + QLatin1Char('/') + QString::number(hit.response);
}

QString HitAuthorText(const SearchHit &hit)
{
    if (hit.authorId.isEmpty())
        return hit.handle;
    if (hit.handle.isEmpty())
        return hit.authorId;
    return hit.authorId + QLatin1Char('(') + hit.handle + QLatin1Char(')');
}

} // namespace nuv
