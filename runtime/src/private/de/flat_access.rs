//! The entries that one flattened field reads, as a map.

use std::marker::PhantomData;
use std::vec;

use crate::de::{DeserializeSeed, Error, MapAccess};
use crate::messages;

use super::content::Content;
use super::content_ref::ContentRefDeserializer;
use super::flat_map::Entry;
use super::flat_value::FlatValueDeserializer;

/// What a flattened field is offered next.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
enum Offer {
    /// The entry at this position of the collected entries.
    Entry(usize),
    /// A key that no struct can name, asked before a struct is offered keys
    /// that are not its field names: a struct that ignores its value
    /// ignores unknown keys, so they can be offered safely; any other answer
    /// ends the struct's entries there.
    Probe,
}

/// The probe's key: bytes that are not UTF-8 cannot equal a field name or an
/// alias, and a string key type refuses them.
const PROBE_KEY: Content<'static> = Content::Bytes(b"\xff");

/// The entries handed to one flattened field, in the order of `offer`. An
/// entry is taken only once its value is read.
pub(crate) struct FlatMapAccess<'a, 'de: 'a, E> {
    entries: &'a mut Vec<Entry<'de>>,
    offer: vec::IntoIter<Offer>,
    /// Whether a read as `IgnoredAny` leaves the entry in place: so for a
    /// struct, whose ignored keys belong to later flattened fields.
    keep_if_ignored: bool,
    /// What the last key read came from.
    current: Option<Offer>,
    /// Whether the probe was offered: every entry offered after it has a
    /// key that is not one of the struct's field names.
    probed: bool,
    error: PhantomData<E>,
}

impl<'a, 'de, E: Error> FlatMapAccess<'a, 'de, E> {
    /// Every remaining entry, in input order.
    pub(crate) fn for_map(entries: &'a mut Vec<Entry<'de>>) -> Self {
        let offer = (0..entries.len())
            .filter(|&i| entries[i].is_some())
            .map(Offer::Entry)
            .collect();
        Self::new(entries, offer, false)
    }

    /// The entries keyed by one of `fields` first, then, if the struct
    /// shows through the probe that it ignores unknown keys, every other
    /// entry with a string key, so that aliases reach it.
    pub(crate) fn for_struct(entries: &'a mut Vec<Entry<'de>>, fields: &[&str]) -> Self {
        let (own, others): (Vec<usize>, Vec<usize>) = (0..entries.len())
            .filter(|&i| key_of(&entries[i]).is_some())
            .partition(|&i| key_is_one_of(&entries[i], fields));
        let mut offer: Vec<Offer> = own.into_iter().map(Offer::Entry).collect();
        if !others.is_empty() {
            offer.push(Offer::Probe);
            offer.extend(others.into_iter().map(Offer::Entry));
        }
        Self::new(entries, offer, true)
    }

    fn new(entries: &'a mut Vec<Entry<'de>>, offer: Vec<Offer>, keep_if_ignored: bool) -> Self {
        FlatMapAccess {
            entries,
            offer: offer.into_iter(),
            keep_if_ignored,
            current: None,
            probed: false,
            error: PhantomData,
        }
    }

    /// Offers nothing more.
    fn stop(&mut self) {
        self.offer = Vec::new().into_iter();
    }

    /// The next offer whose entry is still there.
    fn next_offer(&mut self) -> Option<Offer> {
        let entries = &*self.entries;
        self.offer.find(|offer| match *offer {
            Offer::Entry(i) => entries[i].is_some(),
            Offer::Probe => true,
        })
    }
}

/// The text of an entry's key, when the entry is there and its key a string.
fn key_of<'e>(entry: &'e Entry<'_>) -> Option<&'e str> {
    entry.as_ref().and_then(|(key, _)| key.as_str())
}

/// Whether an entry is there with a string key among `names`.
pub(crate) fn key_is_one_of(entry: &Entry<'_>, names: &[&str]) -> bool {
    key_of(entry).is_some_and(|key| names.contains(&key))
}

impl<'a, 'de, E: Error> MapAccess<'de> for FlatMapAccess<'a, 'de, E> {
    type Error = E;

    fn next_key_seed<K>(&mut self, seed: K) -> Result<Option<K::Value>, E>
    where
        K: DeserializeSeed<'de>,
    {
        // A probe whose value was not read showed nothing.
        if self.current.take() == Some(Offer::Probe) {
            self.stop();
        }
        let Some(offer) = self.next_offer() else {
            return Ok(None);
        };
        let key = match offer {
            Offer::Entry(i) => match &self.entries[i] {
                Some((key, _)) => key,
                None => return Ok(None),
            },
            Offer::Probe => {
                self.probed = true;
                &PROBE_KEY
            }
        };
        match seed.deserialize(ContentRefDeserializer::<E>::new(key)) {
            Ok(key) => {
                self.current = Some(offer);
                Ok(Some(key))
            }
            // A struct refused the probe or a key that is not one of its
            // field names, as a struct that denies unknown fields does: the
            // rest belongs to later flattened fields, so its entries end.
            Err(_) if self.probed => {
                self.stop();
                Ok(None)
            }
            Err(error) => Err(error),
        }
    }

    fn next_value_seed<V>(&mut self, seed: V) -> Result<V::Value, E>
    where
        V: DeserializeSeed<'de>,
    {
        match self.current.take() {
            Some(Offer::Entry(i)) => seed.deserialize(FlatValueDeserializer::new(
                &mut self.entries[i],
                self.keep_if_ignored,
            )),
            Some(Offer::Probe) => {
                let mut probe = Some((Content::Unit, Content::Unit));
                let value = seed.deserialize(FlatValueDeserializer::new(&mut probe, true));
                if probe.is_none() {
                    // The struct kept the value of a key it cannot know.
                    self.stop();
                }
                value
            }
            None => Err(E::custom(messages::VALUE_READ_BEFORE_KEY)),
        }
    }
}
